/*
 * Runs the vehicle in two loops that meet in shared fields. The frame tick smooths button or
 * joystick values into the custom axes; the physics step reads those axes, picks a gear from the
 * speed, applies torque and forces, damps side slip and writes the roll. start has to find the
 * bodies and joints first, because the step stops at the first missing reference and keeps what it
 * has already done. A gear change runs as a timed sequence beside both loops and cuts the
 * rear-wheel torque while it lasts.
 */
#include "vehicle/MotoController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Text.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/Suspension.h"
#include "vehicle/bolcont.h"
#include "vehicle/logicajoy.h"

namespace dl {

// Keeps the heading and drops pitch and roll, so the suspension set-up in start begins from a
// level vehicle.
void MotoController::awake() {
    const Vec3 e = transform().eulerAngles();
    transform().setRotation(quatFromEuler(0, e.y, 0));
}

// Returns true when the pointer is null, so callers can chain several checks with || and stop at
// the first gap.
bool MotoController::missing(const void* p, const char* field) {
    if (p) return false;
    missing_.report(*this, field);
    return true;
}

void MotoController::start() {
    setUpSuspension(*this);

    rb = getComponent<RigidBody>();
    if (missing(rb, "rb (the root's RigidBody)")) return;
    // An infinite limit leaves the spin uncapped; the wheel bodies below get the same.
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
    // The rest pose is taken once. turnHandlebar builds each new rotation from it, so steering
    // does not pile up from step to step.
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
        // Clears the old hit so that its distance reads 0 rather than a value from an earlier ray.
        hit = RaycastHit{};
        return;
    }
    if (hit.distance >= 0.5f) return;
    // Frictions of 1.5 and 1.0 give 1 / 2.5 = 0.4, so 5 m/s sideways becomes 2 m/s in one step. A
    // sum of 1 or less, zero included, clamps to 1 and damps nothing.
    const float k = std::clamp(1.0f / (friction.x + friction.y), 0.0f, 1.0f);
    // Working in the wheel's own axes lets x alone shrink; the speed along the other two axes is
    // kept.
    Vec3 local = t.inverseTransformDirection(body.velocity());
    local.x *= k;
    body.setVelocity(t.transformDirection(local));
}

}  // namespace

Quat rolledTo(const Quat& rotation, float roll) {
    const float reading = eulerAngles(rotation).z;
    float turn = deltaAngle(reading, roll);
    // Past vertical the reading is of the other branch (heading and roll half a turn round, pitch
    // back under 90): the roll held there is roll + 180. Rebuilding the rotation from that reading
    // with the plain roll turned the bike half round its forward axis, which near vertical is a
    // half turn about the vertical: it landed facing the start.
    if (std::abs(turn) > 90) turn = deltaAngle(reading, roll + 180);
    // Multiplying on the right turns about the body's own forward axis, which leaves the direction
    // it points in unchanged.
    return rotation * angleAxis(turn, vec3::forward);
}

// The order matters: the gear pause starts before the new band is computed, drive forces use the
// speed read at the top, and the ground ray comes after the wheel rays because they share one hit
// record. A false return ends the step there, and forces already added remain.
void MotoController::physicsStep() {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (missing(physics, "the World's physics")) return;
    const float dt = world().time().fixedDeltaTime;
    if (missing(rb, "rb") || missing(fWheelRb, "fWheelRb") || missing(rWheelRb, "rWheelRb")) return;

    StepInput in;
    in.speed = glm::length(rb->velocity());
    in.euler = transform().eulerAngles();
    cutTorqueAtTopSpeed(in.speed);
    if (!readSteeringMode() || !showGearLabel() || !readAxes(in)) return;
    if (!steerFrontWheels(in)) return;
    offsetCentreOfMassByPitch(in.euler.x);
    if (!placeCentreOfMass(in)) return;
    startShiftPauseOnGearChange();
    updateGearBand(in.speed);
    driveAndBrake(in);
    pickUpSpeed = std::min(in.speed * 0.2f, 1.0f);
    turnHandlebar(in);
    leanWithSpeed(in);
    if (!writeWheelFriction()) return;
    dampSidewaysSliding(*physics);
    castGroundRay(*physics);
    holdRollAtLean();
    // Read again because the roll has just been rewritten. Nose-up angles count down from 360, so
    // 300 means 60 degrees up.
    const float pitch = transform().eulerAngles().x;
    if (pitch > 280) wheelieInput = true;
    trackFrontWheelAcceleration(dt);
    yawInWheelie(pitch, in.steer);
    stuntButtons(pitch, in.drive);
}

void MotoController::cutTorqueAtTopSpeed(float speed) {
    nowspeed = speed * 4.0f;
    // With the default limit of 120 the cut comes at 30 m/s. It removes wheel torque and forward
    // force, but the reverse push and the brake do not use torque and keep working. torquereal
    // holds the full value for restoring it.
    engineSettings.torque = nowspeed >= topkmh ? 0.0f : torquereal;
}

bool MotoController::readSteeringMode() {
    if (missing(bolco, "bolco")) return false;
    ctrl = bolco->btc;
    return true;
}

// Before anything moves, so it shows the gear of the previous step.
bool MotoController::showGearLabel() {
    if (missing(geartxt, "geartxt")) return false;
    char label[16];
    std::snprintf(label, sizeof label, "(%d)", currGear);
    geartxt->text.assign(label);
    return true;
}

bool MotoController::readAxes(StepInput& in) {
    if (!ctrl && missing(joi, "joi")) return false;
    // Fields other behaviours write: a NaN or infinity among them counts as no input this step.
    in.steer = finiteOr(ctrl ? customSteerAxis : joi->buttonPressed, 0);
    in.lean = finiteOr(ctrl ? customLeanAxis : joi->buttonPressed, 0);
    // The raw axis decides direction and can reach 6 either way; the smoothed one stays within
    // -1..1 and scales the force.
    in.drive = finiteOr(rawCustomAccelerationAxis, 0);
    in.smoothDrive = finiteOr(customAccelerationAxis, 0);
    return true;
}

bool MotoController::steerFrontWheels(const StepInput& in) {
    // A world rotation built from the root's pitch and heading with no roll: heading 90, steering
    // 0.5 and a curve value of 30 give 105.
    const Quat steered = quatFromEuler(in.euler.x, in.euler.y + in.steer * steerAngle.evaluate(in.speed), 0);
    motoGeometry.fPhysicsWheel->transform().setRotation(steered);
    if (missing(fPhysicsWheelConfigJoint, "fPhysicsWheelConfigJoint")) return false;
    fPhysicsWheelConfigJoint->axis = Vec3(1, 0, 0);
    if (motoGeometry.secondaryFPhysicsWheel) {
        motoGeometry.secondaryFPhysicsWheel->transform().setRotation(steered);
        if (missing(secondaryFPhysicsWheelConfigJoint, "secondaryFPhysicsWheelConfigJoint")) return false;
        secondaryFPhysicsWheelConfigJoint->axis = Vec3(1, 0, 0);
    }
    return true;
}

// A pitch of 350, 10 degrees nose up, raises the centre by 0.2; 310, 50 degrees up, raises it by
// 0.5. Nose-down angles from 5 degrees also get 0.5.
void MotoController::offsetCentreOfMassByPitch(float pitch) {
    if (pitch < 5) centerOfMassOffset = Vec3(0, 0, 0);
    else if (pitch < 320) centerOfMassOffset = Vec3(0, 0.5f, 0);
    else centerOfMassOffset = Vec3(0, 0.2f, 0);
}

// Forward under straight-line throttle, holding the front down.
bool MotoController::placeCentreOfMass(const StepInput& in) {
    if (stuntMode) {
        auto* box = getComponent<BoxCollider>();
        if (missing(box, "the root's BoxCollider")) return false;
        rb->setCenterOfMass(box->center);
    } else {
        // The shift runs from 1.0 at the bottom of a gear band to 0.5 at its top. The ratio is the
        // previous step's, since the band is updated later. The exact test against 0 works with
        // the smoothed axis because its decay ends on exactly 0.
        const float F = (in.drive > 0 && in.steer == 0) ? 0.5f - (engineSettings.gearRatio - 1) * 0.5f : 0.0f;
        rb->setCenterOfMass(centerOfMassOffset + Vec3(0, 0, F));
    }
    return true;
}

void MotoController::startShiftPauseOnGearChange() {
    // Sees the gear chosen in the previous step, so the pause begins one step after the band
    // changes.
    if (currGear != prevGear) startSequence(GearChange(0.15f));
    prevGear = currGear;
}

void MotoController::updateGearBand(float speed) {
    EngineSettings& es = engineSettings;
    const int n = es.numOfGears;
    // Each band is as wide in m/s as the number of gears, which must be above zero. With 5 gears,
    // 12 m/s gives 17 / 5 = 3.4: gear 3, ratio 0.4. Standstill gives gear 1, and from 25 m/s gear
    // 5 stays at ratio 1.
    const float c = (speed + static_cast<float>(n)) / static_cast<float>(n);
    currGear = std::clamp(truncToInt(std::floor(c)), 0, n);
    // While a shift pause runs, the engaged gear stays at the 0 set by GearChange; the first step
    // after it picks up the current band.
    if (changeGear) es.currentGear = currGear;
    es.gearRatio = std::clamp(c - static_cast<float>(currGear), 0.0f, 1.0f);
}

// Rear-wheel torque (none while shifting), the body's drive force, the reverse push and the brake.
void MotoController::driveAndBrake(const StepInput& in) {
    EngineSettings& es = engineSettings;
    Transform& t = transform();
    const float D = in.drive;
    const float A = in.smoothDrive;
    if (D > 0) {
        // The gear acts only as a switch: 0 cuts the wheel torque, and every higher gear passes it
        // in full. The body force below has no such switch and continues through a shift.
        const float g = static_cast<float>(std::clamp(es.currentGear, 0, 1));
        rWheelRb->addTorque(t.right() * es.torque * A * g, ForceMode::Force);
    }
    if (D > 0 && !isAirborne)
        rb->addForce(t.forward() * es.accelerationCurve.evaluate(es.gearRatio) * es.torque, ForceMode::Force);
    if (in.speed < es.reversingSpeed && D < 0 && !isAirborne)
        rb->addForce(-t.forward() * es.accelerationCurve.evaluate(A) * 0.5f, ForceMode::Force);
    const Vec3 localVelocity = t.inverseTransformDirection(rb->velocity());
    isReversing = localVelocity.z < 0;
    // Below the reversing speed and still rolling forward, this adds to the push above, 2.5 times
    // the curve value together. Once the vehicle rolls backwards only the push remains.
    if (D < 0 && localVelocity.z >= 0 && !isAirborne)
        rb->addForce(-t.forward() * es.accelerationCurve.evaluate(A) * 2.0f, ForceMode::Force);
}

// A two-wheeler pitched beyond 5° turns it the other way.
void MotoController::turnHandlebar(const StepInput& in) {
    const float P = transform().eulerAngles().x;
    const float a = steerAngle.evaluate(in.speed);
    float yaw = in.steer * a;
    float roll = -axisAngle * in.steer;
    if (P >= 5 && P <= 355 && !motoGeometry.secondaryFPhysicsWheel) {
        yaw = -yaw;
        roll = -roll;
    }
    if (motoGeometry.handles)
        motoGeometry.handles->transform().setLocalRotation(quatFromEuler(0, yaw, roll) * initialHandlesRotation);
}

// Full from 10 m/s.
void MotoController::leanWithSpeed(const StepInput& in) {
    // At 4 m/s the factor is 0.4, so a curve value of 30 leans the vehicle by -12 degrees; at
    // standstill it stays upright.
    turnLeanAmount = std::min(in.speed * 0.1f, 1.0f) * -leanCurve.evaluate(in.lean);
}

// Into the shared materials.
bool MotoController::writeWheelFriction() {
    WheelFrictionSettings& wf = wheelFrictionSettings;
    if (missing(wf.fPhysicMaterial.get(), "wheelFrictionSettings.fPhysicMaterial") ||
        missing(wf.rPhysicMaterial.get(), "wheelFrictionSettings.rPhysicMaterial"))
        return false;
    wf.fPhysicMaterial->staticFriction = wf.fFriction.x;
    wf.fPhysicMaterial->dynamicFriction = wf.fFriction.y;
    wf.rPhysicMaterial->staticFriction = wf.rFriction.x;
    wf.rPhysicMaterial->dynamicFriction = wf.rFriction.y;
    return true;
}

void MotoController::dampSidewaysSliding(const PhysicsWorld& physics) {
    const WheelFrictionSettings& wf = wheelFrictionSettings;
    // These calls use hit as scratch space; castGroundRay overwrites it before stuntButtons reads
    // the distance.
    dampSideways(physics, *motoGeometry.fPhysicsWheel, *fWheelRb, wf.fFriction, hit);
    dampSideways(physics, *motoGeometry.rPhysicsWheel, *rWheelRb, wf.rFriction, hit);
    if (motoGeometry.secondaryFPhysicsWheel && secondaryFWheelRb)
        dampSideways(physics, *motoGeometry.secondaryFPhysicsWheel, *secondaryFWheelRb, wf.fFriction, hit);
}

void MotoController::castGroundRay(const PhysicsWorld& physics) {
    // The ray starts one unit above the root, so a distance over 1.5 means the ground is more than
    // half a unit below it. Any hit also ends stunt mode, while a miss leaves both flags
    // unchanged.
    if (physics.raycast(transform().position() + Vec3(0, 1, 0), -vec3::up, hit)) {
        stuntMode = false;
        isAirborne = hit.distance > 1.5f;
    } else {
        hit = RaycastHit{};
    }
}

void MotoController::holdRollAtLean() {
    Transform& t = transform();
    t.setRotation(rolledTo(t.rotation(), turnLeanAmount + GroundConformity(groundConformity)));
}

void MotoController::trackFrontWheelAcceleration(float dt) {
    // A change of velocity per second, so braking from 10 to 9 m/s over 0.02 s gives -50 along the
    // direction of travel.
    deceleration = (fWheelRb->velocity() - lastVelocity) / dt;
    lastVelocity = fWheelRb->velocity();
    lastDeceleration = deceleration;
}

// In a wheelie the steering yaws the whole body, harder the steeper.
void MotoController::yawInWheelie(float pitch, float steer) {
    if (pitch > 275) {
        // Pitch 350 gives 20, 335 gives 30 and 300 gives 40. Acceleration mode makes the effect
        // independent of the body's mass.
        const float k = pitch > 340 ? 20.0f : (pitch > 330 ? 30.0f : 40.0f);
        rb->addTorque(transform().up() * steer * k, ForceMode::Acceleration);
    }
}

// Wheelie, lift and stunt-lift, on the hit the ground ray left (distance 0 when it missed).
void MotoController::stuntButtons(float pitch, float drive) {
    Transform& t = transform();
    // wheelieup is negative by default, so forward drive turns the nose up. The impulse repeats on
    // each physics step while the button is held.
    if (uop && hit.distance < 4) rb->addTorque(t.right() * drive * static_cast<float>(wheelieup), ForceMode::Impulse);
    if (go) rb->addTorque(-t.right() * drive, ForceMode::Impulse);
    if (st) {
        if (pitch > 275 && hit.distance < 4) rb->addTorque(t.right() * drive * -4.0f, ForceMode::Impulse);
        // Overlaps the line above: at pitch 310 near the ground both act, for a total of -5 times
        // the drive.
        if (pitch > 300 || pitch < 5) rb->addTorque(-t.right() * drive, ForceMode::Impulse);
    }
}

// Refreshes the stored roll only while the toggle is on; otherwise the last stored value,
// initially 0, is returned.
float MotoController::GroundConformity(bool toggle) {
    if (toggle) groundZ = transform().eulerAngles().z;
    return groundZ;
}

Sequence MotoController::GearChange(float time) {
    // Cleared before the wait so that updateGearBand cannot re-engage a gear during the pause.
    changeGear = false;
    engineSettings.currentGear = 0;
    co_await waitSeconds(time);
    changeGear = true;
}

void MotoController::frameTick() {
    if (missing(rb, "rb")) return;
    // Below 0.2 m/s the yaw is frozen, so a nearly still vehicle does not turn on the spot.
    rb->setConstraints(glm::length(rb->velocity()) < 0.2f ? FreezeRotationY : FreezeNone);
    suspensionVisuals();
    ApplyCustomInput();
}

void MotoController::suspensionVisuals() {
    if (!enable) return;
    moveSuspensionVisuals({frontSuspensionMesh, motoGeometry.handles, rSuspension, spring, initialSpringScale});
}

float MotoController::CustomInput(float instruction, float& axis, float sensitivity, float gravity, bool raw) {
    // A bad reading leaves the axis where it was; an axis already spoilt starts again from 0.
    axis = finiteOr(axis, 0);
    if (!std::isfinite(instruction)) return axis;
    // An instruction of 1 with sensitivity 3 and a 0.02 s frame moves the axis by 2 * 3 * 0.02 =
    // 0.12, reaching full in nine frames from rest. Raw mode skips both easing and clamping.
    const float target = 2 * instruction;
    const float dt = world().time().unscaledDeltaTime;
    if (raw) {
        axis = target;
    } else if (target != 0) {
        axis = std::clamp(axis + target * sensitivity * dt, -1.0f, 1.0f);
    } else {
        // Shrinks the size and then restores the sign, so a released axis stops at 0 instead of
        // swinging past it.
        const float m = std::clamp(std::abs(axis) - dt * gravity, 0.0f, 1.0f);
        axis = axis >= 0 ? m : -m;
    }
    return axis;
}

void MotoController::ApplyCustomInput() {
    if (ctrl ? missing(left, "left") || missing(right, "right") : missing(joi, "joi")) return;
    // No more than three buttons' worth; a NaN or infinite value keeps the last good one.
    const float source = ctrl ? left->buttonPressed + right->buttonPressed : joi->buttonPressed;
    const float s = std::clamp(finiteOr(source, lastSteerInput_), -3.0f, 3.0f);
    lastSteerInput_ = s;
    CustomInput(s, customSteerAxis, steerControls.x, steerControls.y, false);
    // A missing throttle button stops here, after the steering axis has moved but before the lean
    // axis does.
    if (missing(forward, "forward") || missing(up, "up") || missing(backward, "backward")) return;
    const float buttons = forward->buttonPressed + up->buttonPressed + backward->buttonPressed;
    // Half the stored raw axis is the last good button sum, because the final line stores twice
    // that sum: 1 is kept as 2 and comes back as 1.
    const float d = std::clamp(finiteOr(buttons, finiteOr(rawCustomAccelerationAxis / 2, 0)), -3.0f, 3.0f);
    CustomInput(d, customAccelerationAxis, 1, 1, false);
    CustomInput(s, customLeanAxis, steerControls.x, steerControls.y, false);
    rawCustomAccelerationAxis = 2 * d;
}

}  // namespace dl
