/*
 * Both buttons end in moveTo, which places the player's node, stops its body and hides killc; with
 * no player nothing happens, not even the hiding.
 */
#include "online/respawnonline.h"

#include "platform/engine/Node.h"
#include "platform/physics/RigidBody.h"

namespace dl {

void respawnonline::moveTo(const Vec3& position, const Quat& rotation) {
    Node* p = player.get();
    if (!p) return;
    p->transform().setPositionAndRotation(position, rotation);
    // Without this the body would carry its old speed and spin into the new place.
    if (auto* rb = p->getComponent<RigidBody>()) {
        rb->setVelocity(vec3::zero);
        rb->setAngularVelocity(vec3::zero);
    }
    if (killc) killc->setActive(false);
}

void respawnonline::Respw() {
    if (Node* s = spawnPoint.get()) moveTo(s->transform().position(), s->transform().rotation());
}

void respawnonline::Respwgen() { moveTo(vec3::zero, identityQuat()); }

}  // namespace dl
