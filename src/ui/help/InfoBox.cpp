#include "ui/help/InfoBox.h"

#include "ui/common/Dialogs.h"
#include "ui/common/Organisation.h"

namespace tolvanix::ui {

QString InfoBoxText()
{
    return OrganisationSettings().infoBoxLines.join(QStringLiteral("\n\r"));
}

void ShowInfoBox(QWidget* parent)
{
    Dialogs::notice(parent, InfoBoxText());
}

} // namespace tolvanix::ui
