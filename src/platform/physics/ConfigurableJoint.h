#pragma once
// A joint between the body on its node and `connectedBody` (or the world when empty), with a
// motion per axis and drives, in the joint frame given by `axis` (primary, x) and
// `secondaryAxis` (y), in the node's local space. Fields are read every physics step, so
// rewriting one (the primary axis, a drive, a motion) takes effect from the next step.
//
// How it maps onto Bullet (one constraint of our own, rows built every substep):
// - Rest pose: captured when the joint is first simulated (both bodies active): the connected
//   anchor (when autoConfigureConnectedAnchor, written back into connectedAnchor) and the
//   bodies' relative rotation. Writing `axis` or `secondaryAxis` (even the same value)
//   re-anchors the rotation only; the anchors stay, so joints do not creep.
// - Joint space: values (offsets, angles, targets) describe the connected body's frame seen
//   from this joint's body; with swapBodies, this body's frame seen from the connected one. So
//   without swapBodies a target rotation q turns this body to q⁻¹ relative to its rest, with
//   swapBodies to q (likewise targetPosition moves it to −target or +target).
// - Locked: a hard row (position error corrected at half the error per substep). All three
//   angular axes locked use the rotation vector; otherwise the angles are X, then Y, then Z
//   about the turned axes (keep the Y angle within ±90° when X or Z is locked or limited).
// - Limited: one-sided rows. Linear limits are a box of ±linearLimit.limit per limited axis
//   (not a sphere when several are limited). Without a limit spring the limit is hard, with
//   speculative rows within contactDistance and bounciness applied above 0.5 m/s; with a spring
//   it pushes back as an implicit spring-damper once past the limit. Angular X uses
//   low/highAngularXLimit, Y and Z ±angularY/ZLimit; angularXLimitSpring and
//   angularYZLimitSpring as their springs.
// - Drives (x/y/z, angular X, YZ, slerp): implicit spring-damper rows, exact and stable at any
//   stiffness (Bullet's own 6-DoF springs cap and blow up), each row clamped to maximumForce
//   over the substep (per axis: a box, not a ball, for the three slerp rows). Drives act on axes
//   that are not locked; the slerp drive only when no angular axis is locked. In XYAndZ mode the
//   angular X drive works on the X angle and angularYZDrive on Y and Z, towards the angles of
//   targetRotation. targetAngularVelocity is in radians per second in joint space.
// - Projection (PositionAndRotation): after each substep, this joint's body is moved back to
//   within projectionDistance of what the locked and limited linear axes allow, and, when all
//   angular axes are locked, turned back to within projectionAngle. Velocities are not touched.
// - enablePreprocessing has no Bullet counterpart and is ignored. enableCollision lets the two
//   bodies collide. A joint needs a RigidBody on its own node; a destroyed connected body turns
//   it off (logged once).
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace dl {

class RigidBody;

enum class JointMotion { Locked, Limited, Free };
enum class RotationDriveMode { XYAndZ, Slerp };
enum class JointProjectionMode { None, PositionAndRotation };

struct SoftJointLimit {
    float limit = 0;  // metres (linear) or degrees (angular)
    float bounciness = 0;
    float contactDistance = 0;
};

struct SoftJointLimitSpring {
    float spring = 0;  // 0: a hard limit
    float damper = 0;
};

// An axis of the joint frame. Any write, even of the value it holds, re-anchors the joint's
// rotation at the next physics step: the bodies' relative rotation of that moment becomes the rest
// that locked and limited angular axes hold. Reads convert to Vec3.
class JointAxis {
public:
    JointAxis(const Vec3& v) : value_(v) {}
    JointAxis(const JointAxis& o) : value_(o.value_) {}
    JointAxis& operator=(const Vec3& v) {
        value_ = v;
        ++writes_;
        return *this;
    }
    JointAxis& operator=(const JointAxis& o) { return *this = o.value_; }
    operator const Vec3&() const { return value_; }
    const Vec3& value() const { return value_; }
    // How many times it was written; the physics re-anchors when the count moves on.
    unsigned writes() const { return writes_; }

private:
    Vec3 value_;
    unsigned writes_ = 0;
};

struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = kInfinity;
};

class ConfigurableJoint : public Behaviour {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    Ref<RigidBody> connectedBody;   // a destroyed one turns the joint off, it never falls back to the world
    Vec3 anchor{0, 0, 0};           // local to this node
    JointAxis axis{Vec3(1, 0, 0)};  // primary axis, local
    JointAxis secondaryAxis{Vec3(0, 1, 0)};
    bool autoConfigureConnectedAnchor = true;
    Vec3 connectedAnchor{0, 0, 0};  // local to the connected body (or world)

    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;

    SoftJointLimit linearLimit;
    SoftJointLimitSpring linearLimitSpring;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimitSpring angularYZLimitSpring;

    Vec3 targetPosition{0, 0, 0};
    Vec3 targetVelocity{0, 0, 0};
    JointDrive xDrive, yDrive, zDrive;

    Quat targetRotation{1, 0, 0, 0};
    Vec3 targetAngularVelocity{0, 0, 0};
    RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
    JointDrive angularXDrive, angularYZDrive, slerpDrive;

    JointProjectionMode projectionMode = JointProjectionMode::None;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
    bool configuredInWorldSpace = false;
    bool swapBodies = false;
    bool enablePreprocessing = true;
    bool enableCollision = false;

    // Engine hooks: the joint takes part in the simulation while active and enabled, and leaves it
    // at once.
    void onEnable() override;
    void onDisable() override;

    struct Impl;
    // The Bullet side; private to platform/physics.
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
    friend class PhysicsWorld;
};

}  // namespace dl
