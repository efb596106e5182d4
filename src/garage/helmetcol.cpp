/*
 * Each physics step reads the helmet and goggles choices from the profile and passes them to
 * apply, which dresses the rider's helmet. Apply first works out which references the choice
 * needs, and touches a material only when all of them are set.
 */
#include "garage/helmetcol.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {

void helmetcol::physicsStep() {
    const ProfileStore& store = world().profile();
    hlnum = profile::keys::hnumcol.get(store);
    hlnumgss = profile::keys::hnumcolgss.get(store);
    const Vec4 free{profile::keys::rvh.get(store), profile::keys::gvh.get(store), profile::keys::bvh.get(store), 1.0f};
    apply(hlnum, hlnumgss, free);
}

void helmetcol::apply(int helmet, int goggles, const Vec4& freeColour) {
    // Included hidden: a helmet keeps its colour while the rider is out of view.
    rendhel = casco ? casco->getComponentInChildren<MeshRenderer>(true) : nullptr;

    const Vec4* helmetTable[] = {&hcolor1, &hcolor2, &hcolor3, &hcolor4, &hcolor5,
                                 &hcolor6, &hcolor7, &hcolor8, &hcolor9};
    const Vec4* gogglesTable[] = {&glasscol1, &glasscol2, &glasscol3};
    const int helmetSlot = slotOf(helmetSlots, helmet);
    const int gogglesSlot = slotOf(gogglesSlots, goggles);
    const bool free = helmet == freeColourHelmet;
    const MaterialPtr& design = free ? matfox : matnor;

    // Both pointers are checked in one call, so each missing one is reported; the design is named
    // after the field chosen.
    bool ok = missing_.checkAll(*this,
                                {{rendreal != nullptr, "rendreal"}, {design != nullptr, free ? "matfox" : "matnor"}});
    // A value outside the table and not 9, such as 12, needs no colour renderer: it still gets
    // matnor but keeps its colour.
    if (helmetSlot >= 0 || free) ok &= missing_.check(rendhel, *this, casco ? "casco's MeshRenderer" : "casco");
    if (gogglesSlot >= 0) ok &= missing_.check(glass != nullptr, *this, "glass");
    if (!ok) return;

    rendreal->setSharedMaterial(design);
    if (free) rendhel->material().setColor(freeColour);
    else if (helmetSlot >= 0) rendhel->material().setColor(*helmetTable[helmetSlot]);
    // Goggles value 1 takes glasscol2; a value without a slot leaves the tint alone.
    if (gogglesSlot >= 0) glass->setColor(*gogglesTable[gogglesSlot]);
}

}  // namespace dl
