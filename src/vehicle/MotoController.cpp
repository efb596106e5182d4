#include "vehicle/MotoController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widget.h"
#include "vehicle/CrashState.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/Suspension.h"
#include "vehicle/bolcont.h"
#include "vehicle/logicajoy.h"

namespace dl {

void MotoController::awake() {
    const Vec3 e = transform().eulerAngles();
    transform().setRotation(quatFromEuler(0, e.y, 0));
}

bool MotoController::missing(const void* p, const char* field) {
    if (p) return false;
    missing_.report(*this, field);
    return true;
}

void MotoController::start() {
    setUpSuspension(*this);

    rb = getComponent<RigidBody>();
    if (missing(rb, "rb (the root's RigidBody)")) return;
    rb->setMaxAngularVelocity(kInfinity);
    rb->setAngularDrag(1);
    if (missing(motoGeometry.fPhysicsWheel, "motoGeometry.fPhysicsWheel") ||
        missing(motoGeometry.rPhysicsWheel, "motoGeometry.rPhysicsWheel"))
        return;
    fWheelRb = motoGeometry.fPhysicsWheel->getComponent<RigidBody>();
    if (missing(fWheelRb, "motoGeometry.fPhysicsWheel's RigidBody")) return;
    fWheelRb->setMaxAngularVelocity(kInfinity);
    if (motoGeometry.secondaryFPhysicsWheel) {
        secondaryFWheelRb = motoGeometry.secondaryFPhysicsWheel->getComponent<RigidBody>();
        if (missing(secondaryFWheelRb, "motoGeometry.secondaryFPhysicsWheel's RigidBody")) return;
        secondaryFWheelRb->setMaxAngularVelocity(kInfinity);
    }
    rWheelRb = motoGeometry.rPhysicsWheel->getComponent<RigidBody>();
    if (missing(rWheelRb, "motoGeometry.rPhysicsWheel's RigidBody")) return;
    rWheelRb->setMaxAngularVelocity(kInfinity);

    currentTopSpeed = engineSettings.topSpeed;
    if (motoGeometry.handles) initialHandlesRotation = motoGeometry.handles->transform().localRotation();

    fPhysicsWheelConfigJoint = motoGeometry.fPhysicsWheel->getComponent<ConfigurableJoint>();
    if (motoGeometry.secondaryFPhysicsWheel)
        secondaryFPhysicsWheelConfigJoint = motoGeometry.secondaryFPhysicsWheel->getComponent<ConfigurableJoint>();
    rPhysicsWheelConfigJoint = motoGeometry.rPhysicsWheel->getComponent<ConfigurableJoint>();
}

namespace {

// Multiplies the wheel's sideways speed by 1 / (static + dynamic friction) while it is near
// the ground.
void dampSideways(const PhysicsWorld& physics, Node& wheel, RigidBody& body, const Vec2& friction, RaycastHit& hit) {
    Transform& t = wheel.transform();
    if (!physics.raycast(t.position(), -vec3::up, hit)) {
        hit = RaycastHit{};
        return;
    }
    if (hit.distance >= 0.5f) return;
    const float k = std::clamp(1.0f / (friction.x + friction.y), 0.0f, 1.0f);
    Vec3 local = t.inverseTransformDirection(body.velocity());
    local.x *= k;
    body.setVelocity(t.transformDirection(local));
}

}  // namespace

void MotoController::physicsStep() {
    EngineSettings& es = engineSettings;
    Transform& t = transform();
    PhysicsWorld* physicsWorld = PhysicsWorld::of(world());
    if (missing(physicsWorld, "the World's physics")) return;
    PhysicsWorld& physics = *physicsWorld;
    const float dt = world().time().fixedDeltaTime;
    if (missing(rb, "rb") || missing(fWheelRb, "fWheelRb") || missing(rWheelRb, "rWheelRb")) return;

    // Read once for the whole step: nothing before the forces below moves or turns the body.
    const float speed = glm::length(rb->velocity());
    const Vec3 euler = t.eulerAngles();

    // 1. Torque cut at the readout limit.
    nowspeed = speed * 4.0f;
    es.torque = nowspeed >= topkmh ? 0.0f : torquereal;

    // 2. Steering mode.
    if (missing(bolco, "bolco")) return;
    ctrl = bolco->btc;

    // 3. Gear label, before anything moves.
    if (missing(geartxt, "geartxt")) return;
    char label[16];
    std::snprintf(label, sizeof label, "(%d)", currGear);
    geartxt->text.assign(label);

    if (!ctrl && missing(joi, "joi")) return;
    const float S = ctrl ? customSteerAxis : joi->buttonPressed;
    const float L = ctrl ? customLeanAxis : joi->buttonPressed;
    const float D = rawCustomAccelerationAxis;
    const float A = customAccelerationAxis;

    // 4. Front wheel steering.
    {
        const Quat steered = quatFromEuler(euler.x, euler.y + S * steerAngle.evaluate(speed), 0);
        motoGeometry.fPhysicsWheel->transform().setRotation(steered);
        if (missing(fPhysicsWheelConfigJoint, "fPhysicsWheelConfigJoint")) return;
        fPhysicsWheelConfigJoint->axis = Vec3(1, 0, 0);
        if (motoGeometry.secondaryFPhysicsWheel) {
            motoGeometry.secondaryFPhysicsWheel->transform().setRotation(steered);
            if (missing(secondaryFPhysicsWheelConfigJoint, "secondaryFPhysicsWheelConfigJoint")) return;
            secondaryFPhysicsWheelConfigJoint->axis = Vec3(1, 0, 0);
        }
    }

    // 5. Centre-of-mass offset by pitch.
    {
        const float P = euler.x;
        if (P < 5) centerOfMassOffset = Vec3(0, 0, 0);
        else if (P < 320) centerOfMassOffset = Vec3(0, 0.5f, 0);
        else centerOfMassOffset = Vec3(0, 0.2f, 0);
    }

    // 7. Centre of mass: forward under straight-line throttle, holding the front down.
    if (stuntMode) {
        auto* box = getComponent<BoxCollider>();
        if (missing(box, "the root's BoxCollider")) return;
        rb->setCenterOfMass(box->center);
    } else {
        const float F = (D > 0 && S == 0) ? 0.5f - (es.gearRatio - 1) * 0.5f : 0.0f;
        rb->setCenterOfMass(centerOfMassOffset + Vec3(0, 0, F));
    }

    // 8. A change of band starts a shift pause.
    if (currGear != prevGear) startSequence(GearChange(0.15f));
    prevGear = currGear;

    // 9. Speed-band gear.
    {
        const int n = es.numOfGears;
        const float c = (speed + static_cast<float>(n)) / static_cast<float>(n);
        currGear = std::clamp(static_cast<int>(std::floor(c)), 0, n);
        if (changeGear) es.currentGear = currGear;
        es.gearRatio = std::clamp(c - static_cast<float>(currGear), 0.0f, 1.0f);
    }

    // 10. Rear-wheel drive torque, none while shifting.
    if (D > 0) {
        const float g = static_cast<float>(std::clamp(es.currentGear, 0, 1));
        rWheelRb->addTorque(t.right() * es.torque * A * g, ForceMode::Force);
    }
    // 11. Body drive force.
    if (D > 0 && !isAirborne) rb->addForce(t.forward() * es.accelerationCurve.evaluate(es.gearRatio) * es.torque, ForceMode::Force);
    // 12. Reverse push.
    if (speed < es.reversingSpeed && D < 0 && !isAirborne)
        rb->addForce(-t.forward() * es.accelerationCurve.evaluate(A) * 0.5f, ForceMode::Force);
    // 13. Brake.
    {
        const Vec3 localVelocity = t.inverseTransformDirection(rb->velocity());
        isReversing = localVelocity.z < 0;
        if (D < 0 && localVelocity.z >= 0 && !isAirborne)
            rb->addForce(-t.forward() * es.accelerationCurve.evaluate(A) * 2.0f, ForceMode::Force);
    }

    // 14.
    pickUpSpeed = std::min(speed * 0.2f, 1.0f);

    // 15. Handlebar; a two-wheeler pitched beyond 5° turns it the other way.
    {
        const float P = t.eulerAngles().x;
        const float a = steerAngle.evaluate(speed);
        float yaw = S * a;
        float roll = -axisAngle * S;
        if (P >= 5 && P <= 355 && !motoGeometry.secondaryFPhysicsWheel) {
            yaw = -yaw;
            roll = -roll;
        }
        if (motoGeometry.handles)
            motoGeometry.handles->transform().setLocalRotation(quatFromEuler(0, yaw, roll) * initialHandlesRotation);
    }

    // 16. Lean, full from 10 m/s.
    turnLeanAmount = std::min(speed * 0.1f, 1.0f) * -leanCurve.evaluate(L);

    // 17. Friction into the shared materials.
    WheelFrictionSettings& wf = wheelFrictionSettings;
    if (missing(wf.fPhysicMaterial.get(), "wheelFrictionSettings.fPhysicMaterial") ||
        missing(wf.rPhysicMaterial.get(), "wheelFrictionSettings.rPhysicMaterial"))
        return;
    wf.fPhysicMaterial->staticFriction = wf.fFriction.x;
    wf.fPhysicMaterial->dynamicFriction = wf.fFriction.y;
    wf.rPhysicMaterial->staticFriction = wf.rFriction.x;
    wf.rPhysicMaterial->dynamicFriction = wf.rFriction.y;

    // 18. Sideways damping per physics wheel.
    dampSideways(physics, *motoGeometry.fPhysicsWheel, *fWheelRb, wf.fFriction, hit);
    dampSideways(physics, *motoGeometry.rPhysicsWheel, *rWheelRb, wf.rFriction, hit);
    if (motoGeometry.secondaryFPhysicsWheel && secondaryFWheelRb)
        dampSideways(physics, *motoGeometry.secondaryFPhysicsWheel, *secondaryFWheelRb, wf.fFriction, hit);

    // 19. Ground ray.
    if (physics.raycast(t.position() + Vec3(0, 1, 0), -vec3::up, hit)) {
        stuntMode = false;
        isAirborne = hit.distance > 1.5f;
    } else {
        hit = RaycastHit{};
    }

    // 20. Roll held at the lean angle.
    {
        const Vec3 e = t.eulerAngles();
        t.setRotation(quatFromEuler(e.x, e.y, turnLeanAmount + GroundConformity(groundConformity)));
    }

    // 21.
    const float P = t.eulerAngles().x;
    if (P > 280) wheelieInput = true;

    // 22. Front wheel acceleration.
    deceleration = (fWheelRb->velocity() - lastVelocity) / dt;
    lastVelocity = fWheelRb->velocity();
    lastDeceleration = deceleration;

    // 23. In a wheelie the steering yaws the whole body, harder the steeper.
    if (P > 275) {
        const float k = P > 340 ? 20.0f : (P > 330 ? 30.0f : 40.0f);
        rb->addTorque(t.up() * S * k, ForceMode::Acceleration);
    }

    // 24-26. Wheelie, lift and stunt-lift buttons.
    if (uop && hit.distance < 4) rb->addTorque(t.right() * D * static_cast<float>(wheelieup), ForceMode::Impulse);
    if (go) rb->addTorque(-t.right() * D, ForceMode::Impulse);
    if (st) {
        if (P > 275 && hit.distance < 4) rb->addTorque(t.right() * D * -4.0f, ForceMode::Impulse);
        if (P > 300 || P < 5) rb->addTorque(-t.right() * D, ForceMode::Impulse);
    }
}

float MotoController::GroundConformity(bool toggle) {
    if (toggle) groundZ = transform().eulerAngles().z;
    return groundZ;
}

Sequence MotoController::GearChange(float time) {
    changeGear = false;
    engineSettings.currentGear = 0;
    co_await waitSeconds(time);
    changeGear = true;
}

void MotoController::frameTick() {
    if (missing(rb, "rb")) return;
    rb->setConstraints(glm::length(rb->velocity()) < 0.2f ? FreezeRotationY : FreezeNone);
    suspensionVisuals();
    ApplyCustomInput();
}

void MotoController::suspensionVisuals() { moveSuspensionVisuals(*this); }

float MotoController::CustomInput(float instruction, float& axis, float sensitivity, float gravity, bool raw) {
    const float target = 2 * instruction;
    const float dt = world().time().unscaledDeltaTime;
    if (raw) {
        axis = target;
    } else if (target != 0) {
        axis = std::clamp(axis + target * sensitivity * dt, -1.0f, 1.0f);
    } else {
        const float m = std::clamp(std::abs(axis) - dt * gravity, 0.0f, 1.0f);
        axis = axis >= 0 ? m : -m;
    }
    return axis;
}

void MotoController::ApplyCustomInput() {
    if (ctrl ? missing(left, "left") || missing(right, "right") : missing(joi, "joi")) return;
    const float s = ctrl ? left->buttonPressed + right->buttonPressed : joi->buttonPressed;
    CustomInput(s, customSteerAxis, steerControls.x, steerControls.y, false);
    if (missing(forward, "forward") || missing(up, "up") || missing(backward, "backward")) return;
    const float d = forward->buttonPressed + up->buttonPressed + backward->buttonPressed;
    CustomInput(d, customAccelerationAxis, 1, 1, false);
    CustomInput(s, customLeanAxis, steerControls.x, steerControls.y, false);
    rawCustomAccelerationAxis = 2 * d;
}

}  // namespace dl
