#include "PhysicsFixture.h"

namespace dl::test {
namespace {

// Records what a physics step and a frame tick see of one node.
class Probe : public Behaviour {
public:
    Node* watched = nullptr;
    std::vector<float> stepX, frameX;
    std::function<void()> onFrame;
    void physicsStep() override { stepX.push_back(watched->transform().position().x); }
    void frameTick() override {
        frameX.push_back(watched->transform().position().x);
        if (onFrame) onFrame();
    }
};

struct Smoothing : PhysicsFixture {
    Node* body = nullptr;
    Probe* probe = nullptr;
    Smoothing() {
        physics.smoothing = true;
        physics.gravity = Vec3(0);
        body = sphere({0, 5, 0});
        body->getComponent<RigidBody>()->setVelocity({3, 0, 0});
        probe = world.createRoot("Probe")->addComponent<Probe>();
        probe->watched = body;
    }
};

TEST_F(Smoothing, SixtyFramesASecondMoveEveryFrameWhilePhysicsStepsSeeTheSimulatedPose) {
    for (int i = 0; i < 120; ++i) world.advanceFrame(1.0f / 60);
    // 50 steps a second under 60 frames: without smoothing one frame in six stands still.
    // (The first steps have no earlier pose to blend from.)
    for (std::size_t i = 4; i < probe->frameX.size(); ++i) {
        const float moved = probe->frameX[i] - probe->frameX[i - 1];
        EXPECT_NEAR(moved, 3.0f / 60, 0.01f) << "frame " << i;
    }
    // Every physics step starts from the simulation's own pose: 3 m/s × 0.02 s apart.
    for (std::size_t i = 1; i < probe->stepX.size(); ++i)
        EXPECT_NEAR(probe->stepX[i] - probe->stepX[i - 1], 0.06f, 1e-4f) << "step " << i;
}

TEST_F(Smoothing, ANodeMovedInAFrameTickKeepsThatMove) {
    for (int i = 0; i < 10; ++i) world.advanceFrame(1.0f / 60);
    probe->onFrame = [this] {
        body->transform().setPosition({-20, 5, 0});
        probe->onFrame = nullptr;
    };
    world.advanceFrame(1.0f / 60);
    for (int i = 0; i < 3; ++i) world.advanceFrame(1.0f / 60);
    // Carried on from the placed pose at its own velocity, not dragged back or blended across.
    EXPECT_NEAR(body->transform().position().x, -20.0f + 3 * 3.0f / 60, 0.08f);
    EXPECT_NEAR(body->getComponent<RigidBody>()->velocity().x, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace dl::test
