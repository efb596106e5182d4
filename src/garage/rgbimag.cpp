/*
 * Polls the profile and the garage camera each physics step, so the panels follow a change of
 * paint, helmet, kind or view.
 */
#include "garage/rgbimag.h"

#include "garage/colores.h"
#include "garage/helmetcol.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"
#include "rider/cameramenumov.h"

namespace dl {

void rgbimag::physicsStep() {
    if (!missing_.checkAll(*this, {{bool(rgbim), "rgbim"}, {bool(rgbimgh), "rgbimgh"}, {bool(camscr), "camscr"}}))
        return;
    const ProfileStore& profile = world().profile();
    // The two panels need opposite values of this flag, so they are never active together.
    const bool rider = camscr->rid;
    rgbim->setActive(profile::keys::numcol.get(profile) == colores::freeColourSet &&
                     profile::keys::numbie.get(profile) == freeColourKind && !rider);
    rgbimgh->setActive(profile::keys::hnumcol.get(profile) == helmetcol::freeColourHelmet && rider);
}

}  // namespace dl
