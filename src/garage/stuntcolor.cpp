/*
 * Reads both stored values each physics step, turns each into a palette slot and paints the
 * materials of that group.
 */
#include "garage/stuntcolor.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void stuntcolor::physicsStep() {
    const ProfileStore& store = world().profile();
    stconum = profile::keys::stconum.get(store);
    stconumpl = profile::keys::stconumpl.get(store);
    apply(stconum, stconumpl);
}

void stuntcolor::apply(int frame, int plastics) {
    const Vec4* table[] = {&stuntcolor1, &stuntcolor2, &stuntcolor3, &stuntcolor4,
                           &stuntcolor5, &stuntcolor6, &stuntcolor7, &stuntcolor8};
    // Frame 0 gives slot 4, which is stuntcolor5, while plastics 0 gives slot 7, stuntcolor8. A
    // negative slot skips its group, checks included.
    const int frameSlot = slotOf(frameSlots, frame);
    const int plasticsSlot = slotOf(plasticsSlots, plastics);
    bool ok = true;
    if (frameSlot >= 0) ok = missing_.checkAll(*this, {{llanta != nullptr, "llanta"}, {chasis != nullptr, "chasis"}});
    // The check stands before "&& ok" so that it still runs when the frame check has failed.
    if (plasticsSlot >= 0)
        ok = missing_.checkAll(*this,
                               {{pt2s != nullptr, "pt2s"}, {pt3s != nullptr, "pt3s"}, {pt4s != nullptr, "pt4s"}}) &&
             ok;
    if (!ok) return;
    if (frameSlot >= 0) {
        llanta->setColor(*table[frameSlot]);
        chasis->setColor(*table[frameSlot]);
    }
    if (plasticsSlot >= 0) {
        pt2s->setColor(*table[plasticsSlot]);
        pt3s->setColor(*table[plasticsSlot]);
        pt4s->setColor(*table[plasticsSlot]);
    }
}

}  // namespace dl
