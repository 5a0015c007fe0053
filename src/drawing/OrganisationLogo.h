// The publisher's logo as the pages and the main window draw it.
#pragma once

#include <QImage>

namespace tolvanix::ui {

// The picture of data::OrganisationSettings().logoFile, loaded once; null
// when there is none.
const QImage& OrganisationLogo();

} // namespace tolvanix::ui
