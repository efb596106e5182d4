#pragma once
// A World with the game's set-up and one vehicle template, for controller tests.
#include <memory>
#include <string>

#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace dl::test {

struct Ride {
    World world;
    MotoController* mc = nullptr;

    explicit Ride(const std::string& kind = "SMX", bool flatGround = true) {
        setupGameWorld(world);
        if (flatGround) world.addRoot(buildFlatGround(world));
        Node* v = world.instantiate(vehicleTemplate(kind), vec3::zero, identityQuat());
        mc = v ? v->getComponent<MotoController>() : nullptr;
    }
    // Runs the set-up without any physics step.
    void setUpOnly() {
        const float scale = world.time().timeScale;
        world.time().timeScale = 0;
        world.advanceFrame(0.02f);
        world.time().timeScale = scale;
    }
    PhysicsWorld& physics() { return *PhysicsWorld::of(world); }
    Transform& root() { return mc->transform(); }
    void setPitch(float p) { root().setRotation(quatFromEuler(p, 0, 0)); }
    // Frames of one physics step each.
    void ride(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) world.advanceFrame(0.02f);
    }
    void press(MobileButtonHandler* b) { ui::pointerDown(b->node()); }
    void release(MobileButtonHandler* b) { ui::pointerUp(b->node()); }
    float speed() const { return glm::length(mc->rb->velocity()); }
    // A static slab whose top is at `top`, under the origin.
    void addGroundAt(float top) {
        auto g = Node::create("TestGround");
        g->transform().setPosition({0, top - 0.5f, 0});
        g->addComponent<BoxCollider>()->size = {50, 1, 50};
        world.addRoot(std::move(g));
    }
};

}  // namespace dl::test
