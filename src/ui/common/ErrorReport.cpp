#include "ui/common/ErrorReport.h"

#include "ui/common/Dialogs.h"

#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

QString ErrorReportText(const QString& faultText)
{
    if (!faultText.isEmpty() && faultText.back().unicode() > u'.')
        return faultText + u'.';
    return faultText;
}

void ReportError(const QString& faultText, QWidget* parent)
{
    Dialogs::error(parent, ErrorReportText(faultText));
}

QString FailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        // The library's own texts are English; the user reads German.
        return u"Die Daten sind zu groß für den verfügbaren Arbeitsspeicher"_s;
    } catch (const std::length_error&) {
        return u"Eine Tabellenzeile ist zu groß"_s;
    } catch (const std::exception& fault) {
        return QString::fromUtf8(fault.what());
    } catch (...) {
        return u"Unbekannter Fehler"_s;
    }
}

void ReportFailure(const std::exception_ptr& failure, QWidget* parent)
{
    ReportError(FailureText(failure), parent);
}

} // namespace tolvanix::ui
