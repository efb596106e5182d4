/*
 * Builds a physics world with one ridable vehicle in the constructor, then lets a test step it and
 * ask which state it is in. The vehicle is assembled as a detached node tree, gets its rider and
 * crash status there, and is then handed to the world. The state is read from the wheel colliders,
 * the two camera nodes and the controller's enabled flag.
 */
#pragma once
// The smallest ridable vehicle the crash statuses act on: a root body with its box, two wheels
// on joints, the controller with the input objects it reads, a rider with its rig and thrown-body
// template, on a flat ground.
#include "content/vehicle/RideViews.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/Text.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/MotoStatus.h"
#include "vehicle/bolcont.h"
#include "vehicle/logicajoy.h"
#include "vehicle/motostatusonline.h"
#include "vehicle/mstatusofline.h"

namespace dl::testing {

struct CrashFixture {
    World world;
    // Stays null when the constructor is given withGround false.
    Node* ground = nullptr;
    Node* root = nullptr;
    MotoController* mc = nullptr;
    RigidBody* rb = nullptr;
    Node* camfps = nullptr;
    Node* camppp = nullptr;
    RiderParts rider;

    // At the default position the wheel centres are at 0.75 - 0.4 = 0.35 with radius 0.33, so the
    // wheels start 0.02 above the ground's top at 0.
    explicit CrashFixture(CrashForm form, bool withGround = true, Vec3 at = {0, 0.75f, 0}) {
        PhysicsWorld::install(world);
        AnimationSystem::install(world);
        if (withGround) {
            ground = world.createRoot("Ground");
            ground->transform().setPosition({0, -0.5f, 0});
            ground->addComponent<BoxCollider>()->size = {200, 1, 200};
        }
        auto r = Node::create("Vehicle");
        r->transform().setPosition(at);
        // The root has no children yet, so the wheels set this layer themselves when created.
        r->setLayerRecursive(kVehicleLayer);
        rb = r->addComponent<RigidBody>();
        rb->setMass(120);
        auto* box = r->addComponent<BoxCollider>();
        box->size = {0.35f, 0.45f, 1.3f};
        box->center = {0, 0.1f, 0};
        mc = r->addComponent<MotoController>();
        // The joint locks the three linear axes and the Y and Z turns; angularXMotion keeps the
        // component's default. The lambda uses r, so it must run before r is moved away.
        auto wheel = [&](const char* name, float z) {
            Node* w = r->createChild(name);
            w->setLayer(kVehicleLayer);
            w->transform().setLocalPosition({0, -0.4f, z});
            w->addComponent<RigidBody>()->setMass(10);
            w->addComponent<SphereCollider>()->radius = 0.33f;
            auto* j = w->addComponent<ConfigurableJoint>();
            j->connectedBody = rb;
            j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
            j->angularYMotion = j->angularZMotion = JointMotion::Locked;
            return w;
        };
        mc->motoGeometry.fPhysicsWheel = wheel("FrontWheel", 0.7f);
        mc->motoGeometry.rPhysicsWheel = wheel("RearWheel", -0.7f);
        mc->wheelFrictionSettings.fPhysicMaterial = std::make_shared<PhysicsMaterial>();
        mc->wheelFrictionSettings.rPhysicMaterial = std::make_shared<PhysicsMaterial>();
        mc->wheelFrictionSettings.fFriction = mc->wheelFrictionSettings.rFriction = {1, 1};
        mc->engineSettings.numOfGears = 5;
        mc->centerOfMassOffset = {0, -0.2f, 0};
        Node* controls = r->createChild("Controls");
        mc->bolco = controls->addComponent<bolcont>();
        mc->joi = controls->addComponent<logicajoy>();
        mc->joi->joystickbase = controls->addComponent<Joystick>();
        mc->geartxt = controls->addComponent<Text>();
        MobileButtonHandler** buttons[] = {&mc->forward, &mc->backward, &mc->left, &mc->right, &mc->up};
        for (auto** b : buttons) *b = controls->addComponent<MobileButtonHandler>();
        camfps = world.createRoot("camfps");
        camppp = world.createRoot("camppp");
        // riddenState requires this node inactive, so it has to start that way.
        camppp->setActive(false);
        rider = attachRiderAndStatus(world, *r, *mc, RiderMount{{0, 0.35f, -0.2f}, {0.33f, 0.55f, 0.45f}}, form);
        // r is empty after the move; from here on the vehicle is reached through root.
        root = world.addRoot(std::move(r));
        auto* s = root->getComponent<CrashStatus>();
        s->camfps = camfps;
        s->camppp = camppp;
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.advanceFrame(dt);
    }
    // Replaces the whole rotation: yaw and roll return to zero, and repeated calls do not add up.
    void pitch(float degrees) { root->transform().setRotation(quatFromEuler(degrees, 0, 0)); }
    bool wheelsCollide() const {
        return mc->motoGeometry.fPhysicsWheel->getComponent<SphereCollider>()->enabled() &&
               mc->motoGeometry.rPhysicsWheel->getComponent<SphereCollider>()->enabled();
    }
    // Not the negation of riddenState: a vehicle with just the controller disabled satisfies
    // neither.
    bool crashedState() const {
        return !wheelsCollide() && !camfps->activeSelf() && camppp->activeSelf() && !mc->enabled();
    }
    bool riddenState() const {
        return wheelsCollide() && camfps->activeSelf() && !camppp->activeSelf() && mc->enabled();
    }
    // Looks at world roots alone, so a body parented under another node is not counted; the
    // vehicle itself is left out whatever its name.
    int thrownBodies() const {
        int n = 0;
        for (auto& r : world.roots())
            if (r->name() == "RagdollTemplate" && r.get() != root) ++n;
        return n;
    }
};

}  // namespace dl::testing
