#include "data/files/FileError.h"

namespace tolvanix::data {

QString FileError::message() const
{
    switch (kind) {
    case Kind::OpenForReading:
        return QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(path, reason);
    case Kind::Create:
    case Kind::Write:
        return QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(path, reason);
    case Kind::TooLarge:
        return QStringLiteral("Datei %1 ist zu groß. %2").arg(path, reason);
    case Kind::Exists:
        return QStringLiteral("Datei \"%1\" ist bereits vorhanden und wird nicht ersetzt").arg(path);
    case Kind::Locked:
        return QStringLiteral("Datei \"%1\" kann gerade nicht gespeichert werden. %2").arg(path, reason);
    }
    return {};
}

} // namespace tolvanix::data
