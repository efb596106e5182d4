#pragma once
// The vehicle controller on the root of every ridable rig: settings, the ride physics step, the
// input smoothing and the speed-band gearbox. Other behaviours read and write its fields directly.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Curve.h"
#include "platform/engine/Math.h"
#include "platform/engine/MissingReference.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace dl {

class Node;
class RigidBody;
class Text;
class MobileButtonHandler;
class logicajoy;
class bolcont;

struct EngineSettings {
    int numOfGears = 0;       // also the width in m/s of every gear's speed band
    float torque = 0;         // drive torque in effect, rewritten every physics step
    Curve accelerationCurve;  // drive force factor by gear ratio (and by the smoothed axis)
    float topSpeed = 0;
    float reversingSpeed = 0;  // m/s below which the reverse push acts
    int currentGear = 0;       // engaged gear, 0 during a shift pause
    float gearRatio = 0;       // position within the current speed band, 0..1
};

struct MotoGeometry {
    Node* handles = nullptr;
    Node* fVisualWheel = nullptr;
    Node* fPhysicsWheel = nullptr;           // required
    Node* rPhysicsWheel = nullptr;           // required
    Node* secondaryFPhysicsWheel = nullptr;  // empty on two-wheelers
};

struct WheelFrictionSettings {
    PhysicsMaterialPtr fPhysicMaterial;
    PhysicsMaterialPtr rPhysicMaterial;
    Vec2 fFriction{0, 0};  // static, dynamic; their sum also sets the sideways damping
    Vec2 rFriction{0, 0};
};

// `rotation` turned about its own forward axis until its Euler roll reads `roll`: on the branch of
// the reading it is on, by at most a quarter turn, so its pitch and heading stay as they were at
// every attitude (the ride step's roll write).
Quat rolledTo(const Quat& rotation, float roll);

class MotoController : public Behaviour {
public:
    Curve engineRPM;
    float prevPitch = 0;
    float EngineFlow = 1;
    int wheelieup = -8;
    bool enable = false;
    Node* fSuspension = nullptr;
    Node* rSuspension = nullptr;
    float frontSpring = 0;
    float frontDamper = 0;
    float rearSpring = 0;
    float rearDamper = 0;
    Node* frontSuspensionMesh = nullptr;
    Node* spring = nullptr;
    JointDrive rDrive{0, 0, 0};
    SoftJointLimit fLimit;
    SoftJointLimitSpring fSpring;
    Vec3 initialSpringScale{0, 0, 0};
    EngineSettings engineSettings;
    MotoGeometry motoGeometry;
    WheelFrictionSettings wheelFrictionSettings;
    Curve steerAngle;          // degrees per unit of steering, by speed in m/s
    Vec2 steerControls{0, 0};  // rise and return rates of the smoothed steering and lean axes
    Curve leanCurve;           // lean degrees by lean input -1..1
    float axisAngle = 0;       // handlebar roll degrees per unit of steering
    Vec3 centerOfMassOffset{0, 0, 0};
    bool isReversing = false;
    bool isAirborne = false;
    bool stuntMode = false;
    RigidBody* rb = nullptr;
    RigidBody* fWheelRb = nullptr;
    RigidBody* secondaryFWheelRb = nullptr;
    RigidBody* rWheelRb = nullptr;
    float turnAngle = 0, xQuat = 0, zQuat = 0;
    float turnLeanAmount = 0;
    RaycastHit hit;
    float customSteerAxis = 0;
    float customLeanAxis = 0;
    float customAccelerationAxis = 0;
    float rawCustomAccelerationAxis = 0;
    bool isRaw = false;
    float currentTopSpeed = 0;
    float pickUpSpeed = 0;
    Quat initialLowerForkLocalRotaion{1, 0, 0, 0};
    Quat initialHandlesRotation{1, 0, 0, 0};
    ConfigurableJoint* fPhysicsWheelConfigJoint = nullptr;
    ConfigurableJoint* secondaryFPhysicsWheelConfigJoint = nullptr;
    ConfigurableJoint* rPhysicsWheelConfigJoint = nullptr;
    bool groundConformity = false;
    RaycastHit hitGround;
    Vec3 theRay{0, 0, 0};
    float groundZ = 0;
    JointDrive fDrive{0, 0, 0};
    JointDrive rYDrive{0, 0, 0}, rZDrive{0, 0, 0};
    Vec3 lastVelocity{0, 0, 0};
    Vec3 deceleration{0, 0, 0};
    Vec3 lastDeceleration{0, 0, 0};
    int currGear = 0;
    int prevGear = 0;
    bool changeGear = false;
    bool wheelieInput = false;
    float wheeliePower = 0;
    MobileButtonHandler* forward = nullptr;
    MobileButtonHandler* backward = nullptr;
    MobileButtonHandler* left = nullptr;
    MobileButtonHandler* right = nullptr;
    MobileButtonHandler* up = nullptr;
    logicajoy* joi = nullptr;
    bolcont* bolco = nullptr;
    bool go = false;
    bool st = false;
    bool uop = false;
    bool ctrl = false;
    float nowspeed = 0;
    float torquereal = 0;
    float topkmh = 120;
    Text* geartxt = nullptr;

    // Set-up phase one (levels the vehicle) and phase two (joints, drives, bodies).
    void awake() override;
    void start() override;
    void physicsStep() override;
    void frameTick() override;

    void ApplyCustomInput();
    float CustomInput(float instruction, float& axis, float sensitivity, float gravity, bool isRaw);
    float GroundConformity(bool toggle);
    Sequence GearChange(float time);

    // Press and release entry points of the lift, stunt-lift and wheelie buttons.
    void ygoo() { go = true; }
    void ngoo() { go = false; }
    void ysto() { st = true; }
    void nsto() { st = false; }
    void yupp() { uop = true; }
    void nupp() { uop = false; }

    // The fork follows the handlebar, the shock spring the swing arm, while the suspension is sprung
    // (`enable`; frame tick, second action).
    void suspensionVisuals();

private:
    // A required reference that is not set stops the operation meeting it; logged once.
    bool missing(const void* p, const char* field);
    MissingReference missing_;
    float lastSteerInput_ = 0;  // the steering source's last good value

    // What one ride step reads once and hands from step to step.
    struct StepInput {
        float speed = 0;      // read once: nothing before the forces moves or turns the body
        Vec3 euler{0, 0, 0};  // the root's, read with the speed
        float steer = 0, lean = 0, drive = 0, smoothDrive = 0;  // S, L, D, A
    };
    // The ride step's parts, in the order physicsStep runs them; those returning bool stop the
    // step (false) where a required reference is missing.
    void cutTorqueAtTopSpeed(float speed);
    bool readSteeringMode();
    bool showGearLabel();
    bool readAxes(StepInput& in);
    bool steerFrontWheels(const StepInput& in);
    void offsetCentreOfMassByPitch(float pitch);
    bool placeCentreOfMass(const StepInput& in);
    void startShiftPauseOnGearChange();
    void updateGearBand(float speed);
    void driveAndBrake(const StepInput& in);
    void turnHandlebar(const StepInput& in);
    void leanWithSpeed(const StepInput& in);
    bool writeWheelFriction();
    void dampSidewaysSliding(const PhysicsWorld& physics);
    void castGroundRay(const PhysicsWorld& physics);
    void holdRollAtLean();
    void trackFrontWheelAcceleration(float dt);
    void yawInWheelie(float pitch, float steer);
    void stuntButtons(float pitch, float drive);
};

}  // namespace dl
