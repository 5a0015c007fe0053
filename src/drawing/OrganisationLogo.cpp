#include "drawing/OrganisationLogo.h"

#include "data/records/Organisation.h"

namespace tolvanix::ui {

const QImage& OrganisationLogo()
{
    static const QImage logo(data::OrganisationSettings().logoFile);
    return logo;
}

} // namespace tolvanix::ui
