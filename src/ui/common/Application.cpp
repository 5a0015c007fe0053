#include "ui/common/Application.h"

#include "data/files/TemporaryFiles.h"
#include "data/records/ProgramFiles.h"

#include <QIcon>
#include <clocale>

namespace tolvanix::ui {

namespace {

// Qt's own widgets (the file dialog's dates and sizes, the page size of a
// print job) follow the system locale, which Qt reads from the environment
// once. German whatever the machine's settings; the character set stays the
// user's.
int& WithGermanSystemLocale(int& argc)
{
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        qputenv("LANG", qgetenv("LC_ALL"));
        qunsetenv("LC_ALL");
    }
    for (const char* category :
         {"LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_MEASUREMENT"})
        qputenv(category, "de_DE.UTF-8");
    qputenv("LANGUAGE", "de");
    return argc;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(WithGermanSystemLocale(argc), argv)
{
    // The C library's number texts stay those of "C", whatever Qt set up.
    std::setlocale(LC_NUMERIC, "C");
    // A save cut short by Ctrl+C or the end of the session leaves no temporary file behind.
    data::TemporaryFiles::RemoveOnSignalsToEnd();
    data::SetProgramNames();
    // Ties the windows to the menu entry and its icon.
    setDesktopFileName(DesktopId());
    setWindowIcon(QIcon::fromTheme(DesktopId()));
}

QString Application::DesktopId()
{
    return QStringLiteral(TOLVANIX_DESKTOP_ID);
}

} // namespace tolvanix::ui
