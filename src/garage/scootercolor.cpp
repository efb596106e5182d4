/*
 * Polls the stored colour on every physics step and writes it into three materials.
 */
#include "garage/scootercolor.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void scootercolor::physicsStep() {
    scutcnu = profile::keys::scutcnu.get(world().profile());
    apply(scutcnu);
}

void scootercolor::apply(int colour) {
    const Vec4* table[] = {&stuntcolor1, &stuntcolor2, &stuntcolor3, &stuntcolor4,
                           &stuntcolor5, &stuntcolor6, &stuntcolor7};
    // The mapping is straight: 0 takes stuntcolor1, 6 takes stuntcolor7.
    const int slot = slotOf(colourSlots, colour);
    if (slot < 0) return;
    if (!missing_.checkAll(
            *this, {{plastic3 != nullptr, "plastic3"}, {plastic5 != nullptr, "plastic5"}, {faro != nullptr, "faro"}}))
        return;
    // These are shared materials, so whatever else is drawn with them changes colour too.
    plastic3->setColor(*table[slot]);
    plastic5->setColor(*table[slot]);
    faro->setColor(*table[slot]);
}

}  // namespace dl
