/*
 * Re-reads the stored colour on every physics step and repaints the parts, so a new choice shows
 * without a notification.
 */
#include "garage/pitbikecolor.h"

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {

void pitbikecolor::physicsStep() {
    pbnum = profile::keys::pbnum.get(world().profile());
    apply(pbnum);
}

void pitbikecolor::apply(int colour) {
    const Vec4* table[] = {&pbcolor1, &pbcolor2, &pbcolor3, &pbcolor4, &pbcolor5};
    // Colours 0 and 1 are swapped: 0 takes pbcolor2, 1 takes pbcolor1.
    const int slot = slotOf(colourSlots, colour);
    if (slot < 0) return;
    MeshRenderer* const parts[] = {depositopb, pl1pb, pl2pb, pl3pb, nospb};
    static constexpr const char* names[] = {"depositopb", "pl1pb", "pl2pb", "pl3pb", "nospb"};
    bool ok = true;
    // Unlike &&, &= does not short-circuit, so one pass checks all five parts.
    for (std::size_t i = 0; i < std::size(parts); ++i) ok &= missing_.check(parts[i], *this, names[i]);
    if (!ok) return;
    for (MeshRenderer* r : parts) r->material().setColor(*table[slot]);
}

}  // namespace dl
