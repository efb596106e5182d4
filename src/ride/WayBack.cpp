/*
 * Brings the vehicle back to the circuit's line, or to the spawn pose where there is no line.
 * ToTrack() starts a sequence over several frames: fade to dark, move, fade to clear. busy_ is
 * held until the sequence's last step, so a second request cannot start another move meanwhile.
 */
#include "ride/WayBack.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Image.h"
#include "ride/Circuit.h"
#include "vehicle/CrashStatus.h"

namespace dl {

namespace {
// The lane itself there, level and not a jump: a vehicle set down on a slope rolls off, and one set
// down on a jump's deck rides off its edge.
bool levelGroundAt(const PhysicsWorld& physics, const Vec3& at, const Vec3& along, int layers, float& height) {
    constexpr float kAbove = 40;
    float heights[3];
    for (int k = 0; k < 3; ++k) {
        RaycastHit hit;
        // Probes 1.5 m behind, at and 1.5 m ahead of the place.
        const Vec3 probe = at + along * (1.5f * float(k - 1));
        if (!physics.raycast(probe + Vec3(0, kAbove, 0), -vec3::up, hit, 2 * kAbove, layers)) return false;
        heights[k] = hit.point.y;
    }
    height = heights[1];
    // Each height is compared with the line's own, not with its neighbours, so a flat deck well
    // above or below the line fails too.
    for (float h : heights)
        if (std::abs(h - at.y) > 0.15f) return false;
    return true;
}
}  // namespace

bool WayBack::placeFor(const Vec3& from, Vec3& position, Quat& rotation) const {
    const Circuit* c = circuit.get();
    if (!c || c->line.empty()) {
        position = spawnPosition;
        rotation = spawnRotation;
        return true;
    }
    const PhysicsWorld* physics = PhysicsWorld::of(world());
    const float nearest = c->line.nearest({from.x, from.z}).along;
    // Back along the line until the ground is level, at most a long jump's length.
    for (float back = behind; back <= behind + 60; back += 2) {
        const float along = nearest - back;
        const Vec3 p = c->line.pointAt(along);
        const Vec3 d = c->line.directionAt(along);
        float ground = p.y;
        // Without a physics world the line's own height serves and the first place is taken.
        if (physics && !levelGroundAt(*physics, p, d, groundLayers, ground)) continue;
        position = {p.x, ground + 0.02f, p.z};
        rotation = lookRotation(d);
        return true;
    }
    return false;
}

void WayBack::ToTrack() {
    if (busy_ || !vehicle) return;
    busy_ = true;
    startSequence(fadeMoveAndShow());
}

void WayBack::setFade(float alpha) {
    if (!fade) return;
    fade->color.w = std::clamp(alpha, 0.0f, 1.0f);
    // The node is switched only on a change, and is off whenever the fade is fully clear.
    if (fade->node().activeSelf() != (alpha > 0)) fade->node().setActive(alpha > 0);
}

Sequence WayBack::fadeMoveAndShow() {
    // Unscaled time keeps the fade running while game time is slowed or stopped. A fadeSeconds of
    // 0 skips both loops, so nothing divides by it.
    for (float t = 0; t < fadeSeconds; t += world().time().unscaledDeltaTime) {
        setFade(t / fadeSeconds);
        co_await nextFrame();
    }
    setFade(1);
    moveVehicle();
    co_await nextFrame();
    for (float t = fadeSeconds; t > 0; t -= world().time().unscaledDeltaTime) {
        setFade(t / fadeSeconds);
        co_await nextFrame();
    }
    setFade(0);
    busy_ = false;
}

void WayBack::moveVehicle() {
    // Looked up again, as the vehicle may have gone during the fade.
    Node* v = vehicle.get();
    if (!v) return;
    Vec3 position;
    Quat rotation;
    // With nowhere to go the vehicle and its crash state stay as they are; the fade still finishes
    // and releases busy_.
    if (!placeFor(v->transform().position(), position, rotation)) return;
    if (auto* status = v->getComponent<CrashStatus>()) status->dislodged = false;
    v->transform().setPositionAndRotation(position, rotation);
    // Each body has velocities of its own, and one left out would carry its old motion into the
    // new place.
    for (RigidBody* rb : v->getComponentsInChildren<RigidBody>(true)) {
        rb->setVelocity(vec3::zero);
        rb->setAngularVelocity(vec3::zero);
    }
}

}  // namespace dl
