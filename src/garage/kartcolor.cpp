/*
 * Each physics step reads the stored kart colour and puts the matching whole material on the body
 * renderer. A colour without a slot changes nothing.
 */
#include "garage/kartcolor.h"

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {

void kartcolor::physicsStep() { apply(profile::keys::kartcolor.get(world().profile())); }

void kartcolor::apply(int colour) {
    const MaterialPtr* table[] = {&mat1, &mat2, &mat3, &mat4};
    static constexpr const char* names[] = {"mat1", "mat2", "mat3", "mat4"};
    const int slot = slotOf(bodySlots, colour);
    if (slot < 0) return;
    // Only the chosen material is required: colour 2 needs mat3, and an unset mat1 does not stop
    // it.
    if (!missing_.checkAll(*this, {{chasis != nullptr, "chasis"}, {*table[slot] != nullptr, names[slot]}})) return;
    chasis->setSharedMaterial(*table[slot]);
}

}  // namespace dl
