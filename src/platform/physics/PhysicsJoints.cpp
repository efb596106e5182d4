/*
 * Turns the settings of ConfigurableJoint components into Bullet constraints and keeps them
 * current. updateJoints decides for each joint whether it can run, rebuilds its constraint when
 * the bodies or anchors changed, and then copies limits, springs and drives into it. projectJoints
 * reads the state of a built constraint and pulls the joint's own body back where it has drifted
 * too far. They share the record behind j.impl(), which remembers what the constraint was built
 * from so that a later change shows up as a difference.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/JointConstraint.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

namespace {
// Builds a right-handed orthonormal frame whose columns are the joint's axes. The secondary axis
// loses its part along x before it is normalized, so only its direction across x matters: axis
// (1,0,0) with secondary (1,1,0) gives y = (0,1,0) and z = (0,0,1). A zero axis falls back to X.
btMatrix3x3 basisFromAxes(const Vec3& axisIn, const Vec3& secondaryIn) {
    btVector3 x = bt::vec(axisIn);
    x = x.length2() > 1e-12f ? x.normalized() : btVector3(1, 0, 0);
    btVector3 y = bt::vec(secondaryIn);
    y -= x * x.dot(y);
    // A secondary axis that is zero or parallel to x leaves nothing to normalize. World Y stands
    // in for it, or world Z once x lies within about 26 degrees of Y, so the second projection
    // cannot vanish too.
    if (y.length2() < 1e-10f) {
        y = btFabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
        y -= x * x.dot(y);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}
}  // namespace

// The world holds a plain pointer to the constraint, so it is removed there before the object is
// destroyed. Releasing a joint that has no constraint is harmless, which lets buildJoint start
// with this call.
void PhysicsWorld::Impl::releaseJoint(ConfigurableJoint& j) {
    auto& ji = *j.impl();
    if (ji.constraint && dynamics) dynamics->removeConstraint(ji.constraint.get());
    ji.constraint.reset();
    ji.own = nullptr;
    ji.connected = nullptr;
    ji.connectedRaw = nullptr;
}

// Records the joint's rest frames, anchors and the settings they came from, then creates the
// constraint. The poses of both nodes at this moment define the rest pose. Limits and drives are
// not set here: configureJoint must follow before the constraint is solved.
void PhysicsWorld::Impl::buildJoint(ConfigurableJoint& j, RigidBody& own, RigidBody* connected) {
    releaseJoint(j);
    auto& ji = *j.impl();
    const Transform& ot = own.node().transform();
    const btMatrix3x3 ownRot(bt::quat(ot.rotation()));
    ji.ownBasis = basisFromAxes(j.axis, j.secondaryAxis);
    if (j.configuredInWorldSpace) ji.ownBasis = ownRot.transpose() * ji.ownBasis;
    const btMatrix3x3 connRot = connected ? btMatrix3x3(bt::quat(connected->node().transform().rotation()))
                                          : btMatrix3x3::getIdentity();
    // Chosen so that both frames coincide in the world now, which makes the present relative
    // rotation the joint's zero. With the own body turned 90 degrees and the connected one 30
    // about the same axis, this holds the 60 degree difference. Without a connected body the frame
    // is simply in world axes.
    ji.connectedBasis = connRot.transpose() * ownRot * ji.ownBasis;
    ji.anchor = j.anchor;
    if (j.autoConfigureConnectedAnchor) {
        const Vec3 world = ot.transformPoint(j.anchor);
        // The computed anchor is written back to the component, so both anchors meet at one world
        // point and the separation starts at zero.
        j.connectedAnchor = connected ? connected->node().transform().inverseTransformPoint(world) : world;
    }
    ji.connectedAnchor = j.connectedAnchor;
    ji.own = &own;
    ji.connected = connected;
    ji.connectedRaw = connected;
    ji.withWorld = connected == nullptr;
    ji.axisWrites = j.axis.writes() + j.secondaryAxis.writes();
    ji.builtAxis = j.axis;
    ji.builtSecondary = j.secondaryAxis;
    ji.builtWorldSpace = j.configuredInWorldSpace;
    ji.builtAuto = j.autoConfigureConnectedAnchor;
    ji.builtCollision = j.enableCollision;
    ji.constraint = std::make_unique<JointConstraint>(*own.impl()->body, connected ? *connected->impl()->body
                                                                                   : btTypedConstraint::getFixedBody());
    // The second argument turns off collisions between the two linked bodies.
    dynamics->addConstraint(ji.constraint.get(), !j.enableCollision);
}

// Needs a built constraint and its own body. It runs on each update of a working joint, so changed
// limits, springs, drives or targets take effect without a rebuild.
void PhysicsWorld::Impl::configureJoint(ConfigurableJoint& j) {
    auto& ji = *j.impl();
    JointConstraint& c = *ji.constraint;
    RigidBody& own = *ji.own.get();
    const Vec3 ownScale = glm::abs(own.node().transform().lossyScale());
    // Anchors are in unscaled node units from the node's origin, while Bullet measures from the
    // centre of mass. With scale 2, anchor (0,1,0) and centre (0,0.5,0) the frame sits at
    // (0,1.5,0).
    c.frameA = btTransform(ji.ownBasis, bt::vec(ownScale * ji.anchor - own.impl()->comBody));
    if (RigidBody* conn = ji.connected.get()) {
        const Vec3 s = glm::abs(conn->node().transform().lossyScale());
        c.frameB = btTransform(ji.connectedBasis, bt::vec(s * ji.connectedAnchor - conn->impl()->comBody));
    } else {
        // A joint to the world has its anchor in world coordinates already, so neither scale nor
        // centre of mass applies.
        c.frameB = btTransform(ji.connectedBasis, bt::vec(ji.connectedAnchor));
    }
    c.setStepLength(substepLength);

    JointSettings& s = c.settings;
    s.linear[0] = j.xMotion, s.linear[1] = j.yMotion, s.linear[2] = j.zMotion;
    s.angular[0] = j.angularXMotion, s.angular[1] = j.angularYMotion, s.angular[2] = j.angularZMotion;
    s.linearLimit = {std::fabs(j.linearLimit.limit), j.linearLimit.bounciness, j.linearLimit.contactDistance};
    s.linearSpring = j.linearLimitSpring;
    // Sorting the two limits keeps the range valid when they are given in reverse: low 30 and high
    // -10 become -10 to 30 degrees. The Y and Z limits below have one value each and are mirrored
    // around zero.
    const float lo = std::min(j.lowAngularXLimit.limit, j.highAngularXLimit.limit) * kDeg2Rad;
    const float hi = std::max(j.lowAngularXLimit.limit, j.highAngularXLimit.limit) * kDeg2Rad;
    s.angularLow[0] = {lo, j.lowAngularXLimit.bounciness, j.lowAngularXLimit.contactDistance * kDeg2Rad};
    s.angularHigh[0] = {hi, j.highAngularXLimit.bounciness, j.highAngularXLimit.contactDistance * kDeg2Rad};
    const SoftJointLimit* yz[2] = {&j.angularYLimit, &j.angularZLimit};
    for (int i = 0; i < 2; ++i) {
        const float l = std::fabs(yz[i]->limit) * kDeg2Rad;
        s.angularLow[i + 1] = {-l, yz[i]->bounciness, yz[i]->contactDistance * kDeg2Rad};
        s.angularHigh[i + 1] = {l, yz[i]->bounciness, yz[i]->contactDistance * kDeg2Rad};
    }
    s.angularSpring[0] = j.angularXLimitSpring;
    s.angularSpring[1] = s.angularSpring[2] = j.angularYZLimitSpring;
    const JointDrive* drives[3] = {&j.xDrive, &j.yDrive, &j.zDrive};
    for (int i = 0; i < 3; ++i)
        s.linearDrive[i] = {drives[i]->positionSpring, drives[i]->positionDamper, drives[i]->maximumForce,
                            j.targetPosition[i], j.targetVelocity[i]};
    s.slerp = j.rotationDriveMode == RotationDriveMode::Slerp;
    const JointDrive* ad[3] = {&j.angularXDrive, &j.angularYZDrive, &j.angularYZDrive};
    for (int i = 0; i < 3; ++i)
        s.angularDrive[i] = {ad[i]->positionSpring, ad[i]->positionDamper, ad[i]->maximumForce, 0, 0};
    s.slerpDrive = {j.slerpDrive.positionSpring, j.slerpDrive.positionDamper, j.slerpDrive.maximumForce, 0, 0};
    btQuaternion target = bt::quat(j.targetRotation);
    // An all-zero rotation cannot be normalized, so it counts as no turn.
    s.targetRotation = target.length2() > 1e-12f ? target.normalized() : btQuaternion::getIdentity();
    s.targetAngularVelocity = bt::vec(j.targetAngularVelocity);
    s.swap = j.swapBodies;
}

// Looks at the bodies afresh on each call, because components can come, go or change worlds
// between calls. A joint that cannot run loses its constraint but stays in the list, and is
// rebuilt once its bodies are available again.
void PhysicsWorld::Impl::updateJoints() {
    for (ConfigurableJoint* j : joints) {
        auto& ji = *j->impl();
        RigidBody* own = j->node().getComponent<RigidBody>();
        if (own && own->impl()->physics != this) own = nullptr;
        RigidBody* conn = j->connectedBody.get();
        // The connected body's component went away while the field still names it.
        const bool dangling = j->connectedBody.expired();
        if (!own || dangling || conn == own) {
            if (!ji.warned) {
                log::error(j->describe() + (dangling      ? ": its connected body was destroyed; the joint is off"
                                            : conn == own ? ": connected to its own body; the joint is off"
                                                          : ": needs a RigidBody on its node; the joint is off"));
                ji.warned = true;
            }
            if (ji.constraint) releaseJoint(*j);
            continue;
        }
        if (conn && conn->impl()->physics != this) {
            if (ji.constraint) releaseJoint(*j);
            continue;  // the connected body is inactive: the joint waits for it
        }
        // With automatic configuration the connected anchor is not compared, since buildJoint
        // writes that field itself. Axes are missing here because a change to them needs new
        // frames only, not a new constraint.
        const bool rebuild = !ji.constraint || ji.own.get() != own || ji.connectedRaw != conn ||
                             j->anchor != ji.anchor ||
                             (!j->autoConfigureConnectedAnchor && j->connectedAnchor != ji.connectedAnchor) ||
                             j->autoConfigureConnectedAnchor != ji.builtAuto ||
                             j->configuredInWorldSpace != ji.builtWorldSpace || j->enableCollision != ji.builtCollision;
        if (rebuild) {
            buildJoint(*j, *own, conn);
        } else if (j->axis.writes() + j->secondaryAxis.writes() != ji.axisWrites) {
            // A rewritten axis re-anchors the joint's rotation: the bodies' present relative turn
            // becomes its rest (the ride step steers the front wheel this way).
            ji.axisWrites = j->axis.writes() + j->secondaryAxis.writes();
            const btMatrix3x3 ownRot(bt::quat(own->node().transform().rotation()));
            ji.ownBasis = basisFromAxes(j->axis, j->secondaryAxis);
            if (j->configuredInWorldSpace) ji.ownBasis = ownRot.transpose() * ji.ownBasis;
            const btMatrix3x3 connRot = conn ? btMatrix3x3(bt::quat(conn->node().transform().rotation()))
                                             : btMatrix3x3::getIdentity();
            // Same formula as in buildJoint, with the constraint and both anchors left as they
            // are. Write counts trigger it rather than values, so assigning an equal axis also
            // resets the rest rotation.
            ji.connectedBasis = connRot.transpose() * ownRot * ji.ownBasis;
        }
        configureJoint(*j);
    }
}

// Corrects position only and leaves velocities alone. Just the joint's own body moves, and only if
// it is dynamic; the connected body stays where it is.
void PhysicsWorld::Impl::projectJoints() {
    for (ConfigurableJoint* j : joints) {
        auto& ji = *j->impl();
        if (!ji.constraint || j->projectionMode == JointProjectionMode::None) continue;
        RigidBody* own = ji.own.get();
        if (!own || !own->impl()->dynamic()) continue;
        btRigidBody& body = *own->impl()->body;
        const JointConstraint::State st = ji.constraint->state();
        const JointSettings& s = ji.constraint->settings;
        const bool ownFirst = !s.swap;
        // Linear: the part of the offset the locked and limited axes forbid.
        btVector3 err(0, 0, 0);
        // Free axes contribute no error, and limited ones only what lies past the limit: with a
        // limit of 0.5, an offset of 0.7 gives 0.2 and -0.7 gives -0.2.
        for (int i = 0; i < 3; ++i) {
            const btScalar x = st.offset[i];
            if (s.linear[i] == JointMotion::Locked) err[i] = x;
            else if (s.linear[i] == JointMotion::Limited)
                err[i] = x > s.linearLimit.value ? x - s.linearLimit.value
                                                 : (x < -s.linearLimit.value ? x + s.linearLimit.value : 0);
        }
        const btVector3 errWorld = st.first.getBasis() * err;
        const btScalar len = errWorld.length();
        if (len > std::max(0.0f, j->projectionDistance) && len > 0) {
            // Removes only the excess over the allowed distance. An error of 0.5 with a
            // projectionDistance of 0.1 moves the body by 0.4 and leaves 0.1 to the solver.
            const btVector3 fix = errWorld * ((len - std::max(0.0f, j->projectionDistance)) / len);
            btTransform t = body.getWorldTransform();
            t.getOrigin() += ownFirst ? fix : -fix;
            body.setWorldTransform(t);
        }
        // Rotation is projected only when all three angular axes are locked, since then any
        // relative turn is an error. The rotation vector's length is the angle and its direction
        // the axis, so the fix turns about that axis by the excess alone.
        if (s.angular[0] == JointMotion::Locked && s.angular[1] == JointMotion::Locked &&
            s.angular[2] == JointMotion::Locked) {
            const btVector3 rv = st.first.getBasis() * bt::rotationVector(st.rotation);
            const btScalar angle = rv.length();
            const btScalar allowed = std::max(0.0f, j->projectionAngle) * kDeg2Rad;
            if (angle > allowed && angle > 0) {
                const btQuaternion fix(rv / angle, (ownFirst ? 1 : -1) * (angle - allowed));
                btTransform t = body.getWorldTransform();
                t.setRotation((fix * t.getRotation()).normalized());
                body.setWorldTransform(t);
            }
        }
    }
}

}  // namespace dl
