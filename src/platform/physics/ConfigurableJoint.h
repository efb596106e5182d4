#pragma once
// A joint between the body on its node and `connectedBody` (or the world when empty), with a
// motion per axis and drives, in the joint frame given by `axis` (primary, x) and
// `secondaryAxis` (y), in the node's local space. Fields are read every physics step, so
// rewriting one (the primary axis, a drive, a motion) takes effect from the next step.
#include <memory>

#include "platform/engine/Behaviour.h"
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

    RigidBody* connectedBody = nullptr;
    Vec3 anchor{0, 0, 0};            // local to this node
    JointAxis axis{Vec3(1, 0, 0)};           // primary axis, local
    JointAxis secondaryAxis{Vec3(0, 1, 0)};
    bool autoConfigureConnectedAnchor = true;
    Vec3 connectedAnchor{0, 0, 0};   // local to the connected body (or world)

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

    void onEnable() override;
    void onDisable() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
    friend class PhysicsWorld;
};

}  // namespace dl
