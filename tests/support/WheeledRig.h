#pragma once
// A motorbike-like rig built from our components, driven the way the ride step drives a vehicle:
// a root box; a front fork sliding on Y (limited 0.01, limit spring 10000/500, Y drive) carrying
// the front wheel; a swing arm turning about X (angular X drive) carrying the rear wheel. Every
// step it rewrites the front wheel's rotation and joint axis, the root's roll, the centre of
// mass and the wheel friction, drives the rear wheel, damps the wheels' sideways slip and casts
// four rays. Shared by the rig tests and the physics benchmark.
#include <cmath>
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace dl::rig {

constexpr float kWheelRadius = 0.35f;

// Static ground with its top at 0, optionally with 5 cm rollers (buried spheres) every 8 m.
inline void buildGround(World& world, bool bumps, float bumpHeight = 0.05f) {
    Node* g = world.createRoot("Ground");
    g->transform().setPosition(Vec3(0, -1, 500));
    g->addComponent<BoxCollider>()->size = Vec3(40, 2, 1100);
    if (!bumps) return;
    const float r = 8;
    for (int i = 0; i < 120; ++i) {
        Node* b = world.createRoot("Bump");
        b->transform().setPosition(Vec3(0, bumpHeight - r, 15 + 8.0f * i));
        b->addComponent<SphereCollider>()->radius = r;
    }
}

class RideStep : public Behaviour {
public:
    RigidBody* root = nullptr;
    RigidBody* fork = nullptr;
    RigidBody* frontWheel = nullptr;
    RigidBody* swingArm = nullptr;
    RigidBody* rearWheel = nullptr;
    ConfigurableJoint* frontWheelJoint = nullptr;
    PhysicsMaterialPtr frontMaterial, rearMaterial;
    float targetSpeed = 30;
    float steer = 0;  // degrees
    int stepCount = 0;
    float groundDistance = 0;

    void physicsStep() override {
        PhysicsWorld& physics = *PhysicsWorld::of(world());
        Transform& t = root->node().transform();
        const float speed = glm::dot(root->velocity(), t.forward());
        // Front wheel steering: body pitch and yaw, turned by the steering angle, no roll.
        const Vec3 e = t.eulerAngles();
        frontWheel->node().transform().setRotation(quatFromEuler(e.x, e.y + steer, 0));
        frontWheelJoint->axis = Vec3(1, 0, 0);
        // Centre of mass moved every step, as throttle and pitch do.
        root->setCenterOfMass(Vec3(0, 0.2f, 0.5f + 0.25f * std::sin(0.05f * float(stepCount))));
        // Rear wheel torque holding the speed.
        const float torque = std::clamp(120.0f * (targetSpeed - speed), -300.0f, 300.0f);
        rearWheel->addTorque(t.right() * torque);
        frontMaterial->staticFriction = 1.5f, frontMaterial->dynamicFriction = 1.0f;
        rearMaterial->staticFriction = 1.5f, rearMaterial->dynamicFriction = 1.0f;
        // Sideways damping of each wheel near the ground.
        for (RigidBody* w : {frontWheel, rearWheel}) {
            RaycastHit hit;
            const Transform& wt = w->node().transform();
            if (physics.raycast(wt.position(), Vec3(0, -1, 0), hit) && hit.distance < 0.5f) {
                Vec3 local = wt.inverseTransformDirection(w->velocity());
                local.x *= 0.4f;
                w->setVelocity(wt.transformDirection(local));
            }
        }
        RaycastHit hit;
        if (physics.raycast(t.position() + Vec3(0, 1, 0), Vec3(0, -1, 0), hit)) groundDistance = hit.distance;
        physics.raycast(t.position(), t.forward(), 5.0f);
        // The roll is held level; pitch and yaw kept.
        const Vec3 now = t.eulerAngles();
        t.setRotation(quatFromEuler(now.x, now.y, 0));
        ++stepCount;
    }
};

struct Rig {
    Node* root = nullptr;
    RideStep* ride = nullptr;
    ConfigurableJoint* joints[4] = {};
    RigidBody* bodies[5] = {};
};

inline ConfigurableJoint* joint(Node* n, RigidBody* to) {
    auto* j = n->addComponent<ConfigurableJoint>();
    j->connectedBody = to;
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    j->angularXMotion = j->angularYMotion = j->angularZMotion = JointMotion::Locked;
    return j;
}

// Built at rest on the ground at z = 0, then set rolling forward at `speed`.
inline Rig buildRig(World& world, float speed) {
    Rig r;
    const int rigLayer = kIgnoreRaycastLayer;  // its own rays look through it
    Node* root = world.createRoot("Bike");
    root->setLayer(rigLayer);
    root->transform().setPosition(Vec3(0, 1.05f, 0));
    root->addComponent<BoxCollider>()->size = Vec3(0.3f, 0.4f, 1.2f);
    auto* rootBody = root->addComponent<RigidBody>();
    rootBody->setMass(60);
    rootBody->setAngularDrag(1);
    rootBody->setMaxAngularVelocity(kInfinity);

    auto makeBody = [&](Node* parent, const char* name, Vec3 local, float mass) {
        Node* n = parent->createChild(name);
        n->setLayer(rigLayer);
        n->transform().setLocalPosition(local);
        auto* b = n->addComponent<RigidBody>();
        b->setMass(mass);
        b->setMaxAngularVelocity(kInfinity);
        return b;
    };
    auto front = std::make_shared<PhysicsMaterial>(), rear = std::make_shared<PhysicsMaterial>();

    RigidBody* fork = makeBody(root, "Fork", Vec3(0, -0.45f, 0.7f), 8);
    fork->node().addComponent<BoxCollider>()->size = Vec3(0.1f, 0.3f, 0.1f);
    ConfigurableJoint* forkJoint = joint(&fork->node(), rootBody);
    forkJoint->yMotion = JointMotion::Limited;
    forkJoint->linearLimit.limit = 0.01f;
    forkJoint->linearLimitSpring = {10000, 500};
    forkJoint->yDrive = {30000, 1500, kInfinity};

    RigidBody* frontWheel = makeBody(&fork->node(), "FrontWheel", Vec3(0, -0.25f, 0), 10);
    frontWheel->node().addComponent<SphereCollider>()->radius = kWheelRadius;
    frontWheel->node().getComponent<SphereCollider>()->material = front;
    ConfigurableJoint* frontJoint = joint(&frontWheel->node(), fork);
    frontJoint->angularXMotion = JointMotion::Free;

    RigidBody* arm = makeBody(root, "SwingArm", Vec3(0, -0.6f, -0.35f), 8);
    arm->node().addComponent<BoxCollider>()->size = Vec3(0.1f, 0.1f, 0.6f);
    ConfigurableJoint* armJoint = joint(&arm->node(), rootBody);
    armJoint->anchor = Vec3(0, 0, 0.35f);
    armJoint->angularXMotion = JointMotion::Free;
    armJoint->angularXDrive = {30000, 1500, kInfinity};

    RigidBody* rearWheel = makeBody(&arm->node(), "RearWheel", Vec3(0, -0.1f, -0.35f), 10);
    rearWheel->node().addComponent<SphereCollider>()->radius = kWheelRadius;
    rearWheel->node().getComponent<SphereCollider>()->material = rear;
    ConfigurableJoint* rearJoint = joint(&rearWheel->node(), arm);
    rearJoint->angularXMotion = JointMotion::Free;

    auto* ride = root->addComponent<RideStep>();
    ride->root = rootBody, ride->fork = fork, ride->frontWheel = frontWheel, ride->swingArm = arm,
    ride->rearWheel = rearWheel, ride->frontWheelJoint = frontJoint;
    ride->frontMaterial = front, ride->rearMaterial = rear;
    ride->targetSpeed = speed;
    for (RigidBody* b : {rootBody, fork, arm, frontWheel, rearWheel}) b->setVelocity(Vec3(0, 0, speed));
    for (RigidBody* w : {frontWheel, rearWheel}) w->setAngularVelocity(Vec3(speed / kWheelRadius, 0, 0));
    r.root = root;
    r.ride = ride;
    r.joints[0] = forkJoint, r.joints[1] = frontJoint, r.joints[2] = armJoint, r.joints[3] = rearJoint;
    r.bodies[0] = rootBody, r.bodies[1] = fork, r.bodies[2] = frontWheel, r.bodies[3] = arm, r.bodies[4] = rearWheel;
    return r;
}

// How far a joint's anchor on its body has drifted from its anchor on the connected body.
inline Vec3 jointGap(const ConfigurableJoint& j) {
    const Vec3 a = j.node().transform().transformPoint(j.anchor);
    const Vec3 b = j.connectedBody->node().transform().transformPoint(j.connectedAnchor);
    return j.node().transform().inverseTransformDirection(b - a);
}

}  // namespace dl::rig
