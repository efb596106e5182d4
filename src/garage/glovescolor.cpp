/*
 * Reapplies the stored gloves every physics step, so a new choice needs no event to show.
 */
#include "garage/glovescolor.h"

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {

void glovescolor::physicsStep() {
    glovnum = profile::keys::glovnum.get(world().profile());
    apply(glovnum);
}

void glovescolor::apply(int gloves) {
    const MaterialPtr* table[] = {&glnone, &gblack, &gwhite};
    static constexpr const char* names[] = {"glnone", "gblack", "gwhite"};
    const int slot = slotOf(glovesSlots, gloves);
    // An unknown value leaves the rider's current material in place.
    if (slot < 0) return;
    // Only the chosen material is required; the other two may be unset.
    if (!missing_.checkAll(*this, {{riderrender != nullptr, "riderrender"}, {*table[slot] != nullptr, names[slot]}}))
        return;
    riderrender->setSharedMaterial(*table[slot]);
}

}  // namespace dl
