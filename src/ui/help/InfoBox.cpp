#include "ui/help/InfoBox.h"

#include "data/records/Organisation.h"
#include "ui/common/Dialogs.h"
#include "ui/common/RecordFileText.h"

namespace tolvanix::ui {

QString InfoBoxText(const QString& recordFilePath)
{
    const QStringList lines =
        data::OrganisationSettings().infoBoxLines + QStringList{QString(), DatabaseCaption(recordFilePath)};
    return lines.join(QStringLiteral("\n\r"));
}

void ShowInfoBox(QWidget* parent, const QString& recordFilePath)
{
    Dialogs::notice(parent, InfoBoxText(recordFilePath));
}

} // namespace tolvanix::ui
