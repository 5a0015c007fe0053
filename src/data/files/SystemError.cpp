#include "data/files/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace tolvanix::data::SystemError {

QString Reason(int errnoValue, const QString& fallback)
{
    switch (errnoValue) {
    case EACCES:
        return QStringLiteral("Zugriff verweigert");
    case EPERM:
        return QStringLiteral("Die Operation ist nicht erlaubt");
    case ENOENT:
        return QStringLiteral("Datei oder Verzeichnis nicht gefunden");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Verzeichnis");
    case EISDIR:
        return QStringLiteral("Ist ein Verzeichnis");
    case ENOSPC:
        return QStringLiteral("Auf dem Datenträger ist nicht genügend Speicherplatz verfügbar");
#ifdef EDQUOT // not a C runtime value on Windows
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent ist erschöpft");
#endif
    case EROFS:
        return QStringLiteral("Das Dateisystem ist schreibgeschützt");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei wird von einem anderen Prozess verwendet");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang");
    case ELOOP:
        return QStringLiteral("Zu viele Ebenen symbolischer Verknüpfungen");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case EPIPE:
        return QStringLiteral("Der Empfänger hat die Verbindung geschlossen");
    case ENOMEM:
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    default:
        break;
    }
    return fallback.isEmpty() && errnoValue != 0 ? QString::fromLocal8Bit(std::strerror(errnoValue))
                                                 : fallback;
}

QString NativeAbsolutePath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace tolvanix::data::SystemError
