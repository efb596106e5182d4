#pragma once
// A World with physics and a flat ground, and builders for the bodies the tests drop on it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace dl::test {

constexpr float kStep = 0.02f;

// Runs a function in every physics step, before the physics world steps.
class StepHook : public Behaviour {
public:
    std::function<void()> onStep;
    std::function<void(const Contact&)> onHit;
    std::vector<Contact> contacts;
    void physicsStep() override {
        if (onStep) onStep();
    }
    void onContact(const Contact& c) override {
        contacts.push_back(c);
        if (onHit) onHit(c);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : physics(PhysicsWorld::install(world)) {}

    // A static box whose top face is at height `top`.
    Node* ground(float top = 0, Vec3 size = Vec3(200, 1, 200), Vec3 at = Vec3(0)) {
        Node* n = world.createRoot("Ground");
        n->transform().setPosition(at + Vec3(0, top - size.y * 0.5f, 0));
        n->addComponent<BoxCollider>()->size = size;
        return n;
    }

    Node* box(const Vec3& position, const Vec3& size = Vec3(1), float mass = 1, Node* parent = nullptr) {
        Node* n = parent ? parent->createChild("Box") : world.createRoot("Box");
        n->transform().setPosition(position);
        n->addComponent<BoxCollider>()->size = size;
        n->addComponent<RigidBody>()->setMass(mass);
        return n;
    }

    Node* sphere(const Vec3& position, float radius = 0.5f, float mass = 1, Node* parent = nullptr) {
        Node* n = parent ? parent->createChild("Sphere") : world.createRoot("Sphere");
        n->transform().setPosition(position);
        n->addComponent<SphereCollider>()->radius = radius;
        n->addComponent<RigidBody>()->setMass(mass);
        return n;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.advanceFrame(kStep);
    }

    World world;
    PhysicsWorld& physics;
};

inline RigidBody& body(Node* n) { return *n->getComponent<RigidBody>(); }

}  // namespace dl::test
