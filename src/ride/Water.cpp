/*
 * Slows vehicles standing in the water, crashes those too deep and throws spray around the others.
 * Depth is taken from the surface down to each vehicle's own position. Drag belongs to the physics
 * step, while crashes and spray are handled per frame. The drops are a fixed pool made in start()
 * and reused in a ring through nextDrop_; a life above 0 marks one in flight.
 */
#include "ride/Water.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {
constexpr int kDrops = 14;
constexpr float kDropLife = 0.7f;
}  // namespace

void Water::start() {
    // Their own root, drawn apart from the map's merged shapes.
    Node* spray = world().createRoot("Spray");
    auto mesh = Mesh::sphere(0.5f, 8);
    auto material = std::make_shared<Material>("spray", Vec4(0.92f, 0.96f, 1.0f, 1));
    material->setFloat("_Glossiness", 0.6f);
    drops_.resize(kDrops);
    for (Drop& d : drops_) {
        d.node = spray->createChild("Drop");
        // Zero scale hides a drop until it is thrown.
        d.node->transform().setLocalScale(vec3::zero);
        d.node->addComponent<MeshRenderer>(mesh, material)->castShadows = false;
    }
}

void Water::physicsStep() {
    for (MotoController* mc : world().objectsOfType<MotoController>()) {
        if (!mc->isActiveAndEnabled() || !mc->rb) continue;
        const float depth = depthAt(mc->transform().position());
        if (depth <= 0) continue;
        const Vec3 v = mc->rb->velocity();
        // Opposes the motion with the square of the speed: at 10 m/s in 0.25 m of water, 10 * 10 *
        // 0.05 * 0.5 = 2.5 m/s² of slowing.
        mc->rb->addForce(-v * glm::length(v) * drag * std::min(depth / 0.5f, 1.0f), ForceMode::Acceleration);
    }
}

void Water::frameTick() {
    const float dt = world().time().deltaTime;
    sprayDue_ -= dt;
    const bool throwNow = sprayDue_ <= 0;
    // Set afresh rather than added to, so a slow frame brings one throw and not a burst. All
    // vehicles in the water share the beat.
    if (throwNow) sprayDue_ = 0.04f;
    for (MotoController* mc : world().objectsOfType<MotoController>()) {
        if (!mc->isActiveAndEnabled()) continue;
        const Vec3 at = mc->transform().position();
        const float depth = depthAt(at);
        if (depth <= 0) continue;
        if (depth > deep) {
            if (auto* status = mc->getComponent<CrashStatus>()) status->crash(kCause);
            continue;
        }
        const Vec3 v = mc->rb ? mc->rb->velocity() : Vec3(0);
        const float speed = glm::length(Vec2(v.x, v.z));
        // The speed limit also keeps the horizontal velocity from being zero, which throwSpray()
        // could not normalize.
        if (throwNow && speed > 2) throwSpray({at.x, height, at.z}, v, speed);
    }
    for (Drop& d : drops_) {
        if (d.life <= 0) continue;
        d.life -= dt;
        d.velocity.y -= 9.81f * dt;
        d.position += d.velocity * dt;
        // Shrinks slowly at first and fast at the end: a quarter of kDropLife left still gives
        // half the size. The frame that ends the life sets scale 0, which hides the drop.
        const float s = d.life > 0 ? d.size * std::sqrt(d.life / kDropLife) : 0.0f;
        d.node->transform().setPosition(d.position);
        d.node->transform().setLocalScale(Vec3(s));
    }
}

void Water::throwSpray(const Vec3& at, const Vec3& velocity, float speed) {
    if (drops_.empty()) return;
    // A fan to both sides of the wheels, thrown higher the faster the vehicle goes.
    const Vec3 along = glm::normalize(Vec3(velocity.x, 0, velocity.z));
    // The heading turned a quarter in the ground plane, so it stays of unit length.
    const Vec3 across{along.z, 0, -along.x};
    for (int k = 0; k < 2; ++k) {
        // The oldest drop is taken even if still in flight: 14 drops at two a throw come round
        // after 7 throws.
        Drop& d = drops_[nextDrop_];
        nextDrop_ = (nextDrop_ + 1) % drops_.size();
        const float side = k == 0 ? -1.0f : 1.0f;
        const float up = std::min(speed * 0.25f, 5.0f) * (0.6f + 0.6f * noise());
        d.position = at + across * (0.3f * side) + Vec3(0, 0.1f, 0);
        d.velocity = along * (speed * 0.35f) + across * (side * (1.0f + 2.0f * noise())) + Vec3(0, up, 0);
        d.size = std::clamp(0.1f + speed * 0.02f, 0.15f, 0.45f);
        d.life = kDropLife * (0.7f + 0.3f * noise());
    }
}

int Water::sprayInFlight() const {
    return int(std::count_if(drops_.begin(), drops_.end(), [](const Drop& d) { return d.life > 0; }));
}

}  // namespace dl
