#include "ui/common/Application.h"

#include "data/ProgramFiles.h"
#include "ui/common/ErrorReport.h"

#include <QIcon>
#include <exception>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    data::SetProgramNames();
    // Ties the windows to the menu entry and its icon.
    setDesktopFileName(DesktopId());
    setWindowIcon(QIcon::fromTheme(DesktopId()));
}

QString Application::DesktopId()
{
    return QStringLiteral(TOLVANIX_DESKTOP_ID);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fault) {
        ReportError(QString::fromUtf8(fault.what()), activeWindow());
    } catch (...) {
        ReportError(u"Unbekannter Fehler"_s, activeWindow());
    }
    return false;
}

} // namespace tolvanix::ui
