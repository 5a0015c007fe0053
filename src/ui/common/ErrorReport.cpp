#include "ui/common/ErrorReport.h"

#include "ui/common/Dialogs.h"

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

} // namespace tolvanix::ui
