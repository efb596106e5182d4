/*
 * Polls the stored colour on every physics step and tints one material of a single renderer.
 */
#include "garage/sportcolor.h"

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {

void sportcolor::physicsStep() {
    sportnum = profile::keys::sportnum.get(world().profile());
    apply(sportnum);
}

void sportcolor::apply(int colour) {
    const Vec4* table[] = {&sporcolor1, &sporcolor2, &sporcolor3, &sporcolor4, &sporcolor5, &sporcolor6, &sporcolor7};
    const int slot = slotOf(colourSlots, colour);
    // The renderer has to be known present before its material list is read below. An unknown
    // colour returns first, so it reports nothing missing.
    if (slot < 0 || !missing_.check(sporcolren, *this, "sporcolren")) return;
    // Adding a material slot here would paint nothing the mesh draws.
    if (!missing_.check(sporcolren->sharedMaterials.size() > paintMaterial, *this, "sporcolren's second material"))
        return;
    sporcolren->materialAt(paintMaterial).setColor(*table[slot]);
}

}  // namespace dl
