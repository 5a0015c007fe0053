#include "ui/common/Application.h"

#include "data/ProgramFiles.h"
#include "ui/common/ErrorReport.h"

#include <QIcon>
#include <exception>
#include <new>
#include <stdexcept>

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
    } catch (const std::bad_alloc&) {
        // The library's own texts are English; the user reads German.
        ReportError(u"Die Daten sind zu groß für den verfügbaren Arbeitsspeicher"_s, activeWindow());
    } catch (const std::length_error&) {
        ReportError(u"Eine Tabellenzeile ist zu groß"_s, activeWindow());
    } catch (const std::exception& fault) {
        ReportError(QString::fromUtf8(fault.what()), activeWindow());
    } catch (...) {
        ReportError(u"Unbekannter Fehler"_s, activeWindow());
    }
    return false;
}

} // namespace tolvanix::ui
