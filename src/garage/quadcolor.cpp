/*
 * Polls the stored colour on every physics step and tints a single renderer with it.
 */
#include "garage/quadcolor.h"

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {

void quadcolor::physicsStep() {
    quanum = profile::keys::quanum.get(world().profile());
    apply(quanum);
}

void quadcolor::apply(int colour) {
    const Vec4* table[] = {&qadcolor1, &qadcolor2, &qadcolor3, &qadcolor4, &qadcolor5, &qadcolor6, &qadcolor7};
    // Colour 0 takes qadcolor2 and 1 takes qadcolor1; a negative slot leaves the tint as it was.
    const int slot = slotOf(colourSlots, colour);
    if (slot < 0 || !missing_.check(qucol, *this, "qucol")) return;
    qucol->material().setColor(*table[slot]);
}

}  // namespace dl
