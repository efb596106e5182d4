/*
 * Carries a body's settings and pushes over to its Bullet counterpart. Values that Bullet must
 * hear about are stored in a field first and passed on at once while impl_->physics is set;
 * otherwise they wait in the field. Continuous forces and torques pile up in impl_->force and
 * impl_->torque, while impulses and velocity changes act on the Bullet body immediately. The
 * relative and at-position variants are rewritten as addForce and addTorque calls, so the checks
 * for a missing or kinematic body sit in those two.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

namespace {
btVector3 masked(const btVector3& v, const btVector3& factor) { return v * factor; }
}  // namespace

RigidBody::RigidBody() : impl_(std::make_unique<Impl>(*this)) {}

// Covers a body destroyed while still registered. impl_ can still be used here, because members
// are destroyed only after this block has run.
RigidBody::~RigidBody() {
    if (impl_->physics) impl_->physics->removeBody(*this);
}

void RigidBody::onEnable() {
    // A set physics pointer means the body is already registered, so a second call does not add it
    // twice.
    if (impl_->physics || !hasWorld()) return;
    if (PhysicsWorld* p = PhysicsWorld::of(world())) p->impl().addBody(*this);
}

void RigidBody::onDisable() {
    if (impl_->physics) impl_->physics->removeBody(*this);
}

void RigidBody::setMass(float m) {
    // Bullet reads a mass of zero as a static body, so zero, negative, NaN and infinite values all
    // become a tiny positive mass.
    mass_ = std::isfinite(m) && m > 1e-7f ? m : 1e-7f;
    if (impl_->physics) impl_->physics->updateBodyFlags(*this);
}

void RigidBody::setUseGravity(bool g) {
    useGravity_ = g;
    if (impl_->physics) impl_->physics->updateBodyFlags(*this);
}

void RigidBody::setKinematic(bool k) {
    if (kinematic_ == k) return;
    kinematic_ = k;
    if (auto* p = impl_->physics) {
        // Static and kinematic bodies live in another broadphase group: re-add.
        btRigidBody* body = impl_->body.get();
        // The flags must change between removal and re-adding, because addRigidBody picks the
        // collision group from the flags it finds at that moment.
        p->dynamics->removeRigidBody(body);
        p->updateBodyFlags(*this);
        p->dynamics->addRigidBody(body);
        // Both ends of the glide start at the present pose, so no movement is left over from an
        // earlier kinematic spell.
        impl_->kinematicFrom = impl_->kinematicTo = body->getWorldTransform();
        if (k) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
}

void RigidBody::setCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    // The offset is handed over in scaled units: with a lossy scale of 2, a local y of -0.5
    // becomes -1.
    if (auto* p = impl_->physics) p->applyCenterOfMass(*this, glm::abs(node().transform().lossyScale()) * local);
}

// Nothing is recomputed here. The flags only ask for it, and centerOfMass() still returns the old
// custom value right after the call.
void RigidBody::resetCenterOfMass() {
    customCenterOfMass_ = false;
    if (impl_->physics) {
        impl_->shapeDirty = true;
        impl_->physics->queriesStale = true;
    }
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (impl_->body) return bt::vec(impl_->body->getCenterOfMassPosition());
    return node().transform().transformPoint(centerOfMass_);
}

// unitInertia is per kilogram, so a new mass shows here at once: 0.4 at 5 kg gives 2.
Vec3 RigidBody::inertiaTensor() const { return impl_->unitInertia * mass_; }

Vec3 RigidBody::velocity() const { return impl_->body ? bt::vec(impl_->body->getLinearVelocity()) : impl_->velocity; }

void RigidBody::setVelocity(const Vec3& v) {
    if (!impl_->body) {
        impl_->velocity = v;
        return;
    }
    if (kinematic_) return;
    // A frozen axis has factor 0: writing (3, 2, 1) with y frozen stores (3, 0, 1).
    impl_->body->setLinearVelocity(masked(bt::vec(v), impl_->body->getLinearFactor()));
}

Vec3 RigidBody::angularVelocity() const {
    return impl_->body ? bt::vec(impl_->body->getAngularVelocity()) : impl_->angularVelocity;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!impl_->body) {
        impl_->angularVelocity = w;
        return;
    }
    if (kinematic_) return;
    impl_->body->setAngularVelocity(masked(bt::vec(w), impl_->body->getAngularFactor()));
}

Vec3 RigidBody::pointVelocity(const Vec3& worldPoint) const {
    // A spin of (0, 2, 0) adds (0, 0, -2) at a point one metre along +x from the centre of mass.
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void RigidBody::setConstraints(unsigned flags) {
    if (flags == constraints_) return;
    constraints_ = flags;
    if (auto* p = impl_->physics) {
        p->updateBodyFlags(*this);
        btRigidBody& b = *impl_->body;
        // Masks the motion the body already has with the factors read after updateBodyFlags, so
        // speed along an axis whose factor is now 0 is dropped at once.
        b.setLinearVelocity(masked(b.getLinearVelocity(), b.getLinearFactor()));
        b.setAngularVelocity(masked(b.getAngularVelocity(), b.getAngularFactor()));
    }
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = impl_->body.get();
    if (!b || kinematic_) return;
    switch (mode) {
        case ForceMode::Force: impl_->force += force; break;
        // Uses the mass at the time of the call: an acceleration of 3 on 2 kg adds a force of 6,
        // and a later setMass does not rescale it.
        case ForceMode::Acceleration: impl_->force += force * mass_; break;
        // Bullet applies the linear factor and the inverse mass to an impulse itself; only the
        // velocity change below needs masking by hand.
        case ForceMode::Impulse: b->applyCentralImpulse(bt::vec(force)); break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + masked(bt::vec(force), b->getLinearFactor()));
            break;
    }
}

void RigidBody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    // Only the rotation is applied, so the node's scale does not change the strength of the force.
    addForce(node().transform().rotation() * localForce, mode);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = impl_->body.get();
    if (!b || kinematic_) return;
    switch (mode) {
        case ForceMode::Force: impl_->torque += torque; break;
        case ForceMode::Acceleration: {
            // Mass-independent: the torque that gives this angular acceleration about each axis.
            const btMatrix3x3& r = b->getWorldTransform().getBasis();
            // The inertia is diagonal only in the body's own axes, so the vector is turned into
            // them, scaled per axis and turned back. The transpose is the inverse of a rotation.
            // For an unrotated body with inertia (1, 4, 1), an acceleration of (0, 2, 0) becomes a
            // torque of (0, 8, 0).
            const btVector3 local = r.transpose() * bt::vec(torque);
            const btVector3 inertia = bt::vec(impl_->unitInertia * mass_);
            impl_->torque += bt::vec(r * (local * inertia));
            break;
        }
        case ForceMode::Impulse: b->applyTorqueImpulse(bt::vec(torque)); break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + masked(bt::vec(torque), b->getAngularFactor()));
            break;
    }
}

void RigidBody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    addTorque(node().transform().rotation() * localTorque, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    addForce(force, mode);
    const Vec3 arm = worldPoint - worldCenterOfMass();
    const Vec3 torque = glm::cross(arm, force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // The point's share of a mass-independent push: as if the force scaled by mass acted there.
        addTorque(torque * mass_, mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
    } else {
        addTorque(torque, mode);
    }
}

void RigidBody::setSolverIterations(int n) { solverIterations_ = std::clamp(n, 1, 255); }

void RigidBody::movePosition(const Vec3& p) { node().transform().setPosition(p); }

void RigidBody::moveRotation(const Quat& q) { node().transform().setRotation(q); }

void RigidBody::wakeUp() {
    // The true forces activation even for static and kinematic objects, which Bullet would
    // otherwise skip.
    if (impl_->body) impl_->body->activate(true);
}

}  // namespace dl
