/*
 * Reads the stored paint and free colour every frame and dresses the bike from them, so a change
 * in the profile shows on the next frame without any event. The apply step works from its
 * arguments alone and runs in two phases: it checks every reference this paint needs, then changes
 * the parts.
 */
#include "garage/colores.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {

void colores::frameTick() {
    const ProfileStore& store = world().profile();
    num = profile::keys::numcol.get(store);
    rv = profile::keys::rv.get(store);
    gv = profile::keys::gv.get(store);
    bv = profile::keys::bv.get(store);
    apply(num, {rv, gv, bv, 1.0f});
}

void colores::apply(int paint, const Vec4& freeColour) {
    const MaterialPtr* mats[] = {&mat1, &mat2, &mat3, &mat4, &mat5, &mat6, &mat7};
    static constexpr const char* matNames[] = {"mat1", "mat2", "mat3", "mat4", "mat5", "mat6", "mat7"};
    // Not the identity from 4 on: paint 4 takes slot 5, which is mat6, 5 takes mat7 and 6 takes
    // mat5.
    const int slot = slotOf(paintSlots, paint);
    const bool free = paint == freeColourSet;

    MeshRenderer* motoR = moto ? moto->getComponent<MeshRenderer>() : nullptr;
    MeshRenderer* faceR = face ? face->getComponent<MeshRenderer>() : nullptr;
    MeshRenderer* suspR = susp ? susp->getComponent<MeshRenderer>() : nullptr;
    MeshRenderer* motoccR = motocc ? motocc->getComponent<MeshRenderer>() : nullptr;
    MeshRenderer* faceccR = facecc ? facecc->getComponent<MeshRenderer>() : nullptr;

    // Needed for every paint, since the overlays must also be hidden.
    bool ok = missing_.checkAll(*this, {{motocc != nullptr, "motocc"}, {facecc != nullptr, "facecc"}});
    if (slot >= 0) {
        ok &= missing_.check(motoR, *this, moto ? "moto's MeshRenderer" : "moto");
        ok &= missing_.check(faceR, *this, face ? "face's MeshRenderer" : "face");
        ok &= missing_.check(suspR, *this, susp ? "susp's MeshRenderer" : "susp");
        ok &= missing_.check(*mats[slot] != nullptr, *this, matNames[slot]);
    }
    if (free) {
        // Passes when the node itself is missing, as that was reported above.
        ok &= missing_.check(!motocc || motoccR, *this, "motocc's MeshRenderer");
        ok &= missing_.check(!facecc || faceccR, *this, "facecc's MeshRenderer");
    }
    // Leaving before the first change keeps the bike from being half dressed.
    if (!ok) return;

    // A paint without a slot keeps the parts' material but still hides the overlays.
    if (slot >= 0) {
        const MaterialPtr& m = *mats[slot];
        motoR->setSharedMaterial(m);
        faceR->setSharedMaterial(m);
        suspR->setSharedMaterial(m);
    }
    motocc->setActive(free);
    facecc->setActive(free);
    if (free) {
        motoccR->material().setColor(freeColour);
        faceccR->material().setColor(freeColour);
    }
}

}  // namespace dl
