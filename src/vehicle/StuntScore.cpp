#include "vehicle/StuntScore.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MotoController.h"
#include "vehicle/trickmov.h"

namespace dl {

namespace {
// Below a wheel's underside, still on the ground: the suspension and a bump's give.
constexpr float kWheelReach = 0.15f;
}  // namespace

void StuntScore::start() {
    mc_ = getComponent<MotoController>();
    status_ = getComponent<CrashStatus>();
    tally_ = StuntTally(values);
    if (mc_) {
        const MotoGeometry& g = mc_->motoGeometry;
        wheels_ = {g.fPhysicsWheel, g.rPhysicsWheel, g.secondaryFPhysicsWheel};
        for (int i = 0; i < 3; ++i) {
            const auto* tyre = wheels_[i] ? wheels_[i]->getComponent<SphereCollider>() : nullptr;
            reach_[i] = (tyre ? tyre->radius : 0.0f) + kWheelReach;
        }
    }
    ProfileStore& p = world().profile();
    bestKey_ = profile::bestScore(profile::keys::mapacode.get(p), profile::keys::numbie.get(p));
    best_ = bestKey_ ? std::max(bestKey_.get(p), 0) : 0;
    bestAtRideStart_ = best_;
}

// Positive nose down, against the surface the ground ray found (level when it found none).
float StuntScore::noseToGround() const {
    const Vec3 normal = mc_->hit.collider ? mc_->hit.normal : vec3::up;
    const float d = std::clamp(-glm::dot(mc_->transform().forward(), normal), -1.0f, 1.0f);
    return std::asin(d) * kRad2Deg;
}

bool StuntScore::onGround(int wheel) const {
    const PhysicsWorld* physics = PhysicsWorld::of(world());
    const Node* n = wheels_[wheel];
    return physics && n && physics->raycast(n->transform().position(), -vec3::up, reach_[wheel]);
}

bool StuntScore::wheelsDown() const {
    for (int i = 0; i < 3; ++i)
        if (wheels_[i] && !onGround(i)) return false;
    return true;
}

StuntSample StuntScore::sample(float dt) const {
    StuntSample s;
    s.crashed = status_ && status_->dislodged;
    s.airborne = mc_->isAirborne;
    s.inTrickWindow = trickmov::windowOpen(mc_->transform().eulerAngles().x);
    s.frontUp = s.inTrickWindow && !s.airborne && !frontDown_;
    const Vec3 v = mc_->rb ? mc_->rb->velocity() : vec3::zero;
    s.speed = glm::length(v);
    s.metres = std::hypot(v.x, v.z) * dt;
    if (const trickmov* t = tricks.get(); t && t->activeTrick() != 0) {
        const int pose = t->assignedPose(t->activeTrick());
        s.pose = pose >= 0 && pose < 3 ? pose : -1;
    }
    // Only a landing asks how the vehicle sits on the ground.
    if (!s.airborne && tally_.awaitingLanding()) {
        s.noseDegrees = noseToGround();
        s.wheelsDown = wheelsDown_;
    }
    return s;
}

// The wheels' rays go with the controller's, once a physics step however fast frames run; only a
// wheelie or a landing asks.
void StuntScore::physicsStep() {
    if (!mc_ || mc_->isAirborne) return;
    const bool landing = tally_.awaitingLanding();
    if (landing || trickmov::windowOpen(mc_->transform().eulerAngles().x)) frontDown_ = onGround(0);
    if (landing) wheelsDown_ = wheelsDown();
}

void StuntScore::frameTick() {
    if (!mc_) return missing_.report(*this, "the root's MotoController");
    tally_.step(sample(world().time().deltaTime), world().time().deltaTime);
    if (wasOver_ && !tally_.over()) bestAtRideStart_ = best_;
    wasOver_ = tally_.over();
    if (bestKey_ && tally_.total() > best_) {
        best_ = tally_.total();
        bestKey_.set(world().profile(), best_);
    }
}

}  // namespace dl
