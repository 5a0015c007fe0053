#include "cli/Console.h"

#include "data/files/SystemError.h"

#include <cerrno>

namespace tolvanix::cli {

namespace {

// The errno of the first failed write to each stream; 0 while none failed.
int g_outError = 0;
int g_errError = 0;
// Set once the command's work is done and only its confirmation follows.
bool g_confirming = false;

int& ErrorOf(std::FILE* stream)
{
    return stream == stdout ? g_outError : g_errError;
}

void Note(std::FILE* stream)
{
    int& error = ErrorOf(stream);
    if (error == 0)
        error = errno != 0 ? errno : EIO;
}

void Flush(std::FILE* stream)
{
    errno = 0;
    if (std::fflush(stream) != 0 || std::ferror(stream))
        Note(stream);
}

} // namespace

void ConfirmationFollows()
{
    g_confirming = true;
}

void PrintTo(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    PrintUtf8To(stream, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void PrintUtf8To(std::FILE* stream, std::string_view utf8)
{
    errno = 0;
    if (std::fwrite(utf8.data(), 1, utf8.size(), stream) != utf8.size())
        Note(stream);
}

int FinishOutput(int status)
{
    Flush(stdout);
    const bool unconfirmed = g_outError != 0 && g_confirming && status == 0;
    if (unconfirmed) {
        Err(QStringLiteral("tolvanix-cli: Die Bestätigung kann nicht ausgegeben werden: %1. Die Daten "
                           "sind trotzdem gespeichert (Rückgabewert %2).\n")
                .arg(data::SystemError::Reason(g_outError, QString()))
                .arg(StatusDoneUnconfirmed));
    } else if (g_outError != 0) {
        Err(QStringLiteral("tolvanix-cli: Die Ausgabe kann nicht geschrieben werden: %1.\n")
                .arg(data::SystemError::Reason(g_outError, QString())));
    }
    Flush(stderr);
    if (unconfirmed)
        return StatusDoneUnconfirmed;
    if ((g_outError != 0 || g_errError != 0) && status == 0)
        return 1;
    return status;
}

} // namespace tolvanix::cli
