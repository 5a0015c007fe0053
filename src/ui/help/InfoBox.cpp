#include "InfoBox.h"

#include "common/Dialogs.h"
#include "common/Organisation.h"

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
