#include "cli/Arguments.h"

#include "cli/Console.h"
#include "data/files/Platform.h"
#include "data/files/VisibleText.h"

#include <QByteArrayView>
#include <cstring>

namespace tolvanix::cli {

namespace {

// The length of the UTF-8 sequence that a byte starts, or 0 for a byte that
// starts none.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The argument as a message shows it: its UTF-8 text, the bytes that are no
// part of it as \xNN.
QString Shown(QByteArrayView bytes)
{
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = SequenceLength(static_cast<unsigned char>(bytes[i]));
        if (length > 0 && i + length <= bytes.size() && bytes.sliced(i, length).isValidUtf8()) {
            shown += data::VisibleText(QString::fromUtf8(bytes.sliced(i, length)));
            i += length;
        } else {
            shown += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16, QChar(u'0'));
            ++i;
        }
    }
    return shown;
}

} // namespace

OrExit<QStringList> CommandArguments(int argc, char** argv)
{
    QStringList arguments;
    if (data::platform::WideArguments(arguments))
        return arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView bytes(argv[i], static_cast<qsizetype>(std::strlen(argv[i])));
        if (!bytes.isValidUtf8()) {
            Err(QStringLiteral("tolvanix-cli: Das Argument \"%1\" ist kein gültiges UTF-8 und kann nicht "
                               "unverändert verwendet werden. Bitte geben Sie Texte in UTF-8 an und benennen "
                               "Sie eine solche Datei um (etwa mit convmv).\n")
                    .arg(Shown(bytes)));
            return Exit{2};
        }
        arguments.append(QString::fromUtf8(bytes));
    }
    return arguments;
}

} // namespace tolvanix::cli
