/*
 * Checks the pitch and volume that throttle, coasting and flight give an engine clip, and how fast
 * they get there. The rig puts a disabled controller, a sliding body, a clip and the sound on one
 * node, so a test writes controller fields directly and reads the audio source after some frames.
 * Long rides check the settled targets, while single frames check the step size and the jump back
 * to the remembered throttle pitch. The last test runs without the rig to see what set-up does
 * when the clip is absent.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/MotoController.h"
#include "vehicle/MotoSound.h"

namespace dl {
namespace {

constexpr float kFrame = 0.02f;

// A controller that only holds the fields the sound reads (disabled: no set-up, no ticks), on a
// weightless body sliding at a set speed, and the engine sound on the same root.
struct SoundRig {
    World world;
    MotoController* moto = nullptr;
    RigidBody* body = nullptr;
    AudioSource* source = nullptr;
    MotoSound* sound = nullptr;

    SoundRig() {
        PhysicsWorld::install(world);
        auto root = Node::create("bike");
        body = root->addComponent<RigidBody>();
        body->setUseGravity(false);
        moto = root->addComponent<MotoController>();
        moto->setEnabled(false);
        moto->rb = body;
        source = root->addComponent<AudioSource>();
        source->loop = true;
        sound = root->addComponent<MotoSound>();
        // engineRPM(0.8) = 0.6, engineRPM(1) = 0.7
        sound->engineRPM = Curve::linear(0, 0.2f, 2, 1.2f);
        // The node joins the world once its components and curve are in place. The world owns it
        // from here on, and the raw pointers kept above still refer to its components.
        world.addRoot(std::move(root));
        body->setVelocity({0, 0, 10});
        moto->engineSettings.currentGear = 3;
        moto->engineSettings.gearRatio = 0.5f;
    }
    void ride(int frames) {
        for (int i = 0; i < frames; ++i) world.advanceFrame(kFrame);
    }
    void throttle(bool held) { moto->rawCustomAccelerationAxis = held ? 2.0f : 0.0f; }
};

struct MotoSoundTest : testing::Test, SoundRig {};

TEST_F(MotoSoundTest, SettlesOnTheTargetsOfThrottleCoastingAndFlight) {
    struct Case {
        const char* name;
        float axis;
        bool airborne;
        float pitch, volume;
    };
    // The curve rises 0.5 per unit from 0.2, so the throttle target is 0.6 + 1 + 10 × 0.05 = 2.1,
    // in the air as on the ground. Coasting does depend on flight: 1.6 on the ground against 0.6 +
    // 1.5 + 0.7 = 2.8 in the air.
    const Case cases[] = {
        {"throttle: curve at gear 3 and half band, plus 1 and 10 m/s × 0.05", 2, false, 0.6f + 1.5f, 1},
        {"coasting on the ground", 0, false, 1.6f, 0.5f},
        {"throttle in the air", 2, true, 0.6f + 1.5f, 1},
        {"coasting in the air", 0, true, 3 * 0.2f + 1.5f + 0.7f, 0.5f},
        {"braking on the ground", -2, false, 1.6f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moto->rawCustomAccelerationAxis = c.axis;
        moto->isAirborne = c.airborne;
        // A frame closes 0.02 of the gap, so after 1000 frames about 0.98^1000, or two parts in a
        // billion, is left, far inside the tolerance.
        ride(1000);  // 20 s at a rate of 1 per second
        // The speed is part of the pitch target, so a body that slowed down would make the pitch
        // checks below meaningless.
        EXPECT_NEAR(body->velocity().z, 10, 1e-3);
        EXPECT_NEAR(source->pitch, c.pitch, 1e-4);
        EXPECT_NEAR(source->volume, c.volume, 1e-4);
    }
}

TEST_F(MotoSoundTest, ReopenedThrottleResumesFromTheLastThrottlePitch) {
    throttle(true);
    ride(1000);
    const float throttlePitch = source->pitch;
    throttle(false);
    ride(1000);
    ASSERT_NEAR(source->pitch, 1.6f, 1e-4);
    EXPECT_FLOAT_EQ(sound->lastThrottlePitch(), throttlePitch) << "coasting leaves it alone";

    throttle(true);
    // A glide from 1.6 towards 2.1 would have reached just 1.61 after this one frame.
    ride(1);
    EXPECT_NEAR(source->pitch, throttlePitch, 1e-4) << "not a glide up from the coasting pitch";
}

TEST(MotoSoundStep, IsTheFrameTimeTimesTheFlowRate) {
    // One frame from a fresh source (pitch 1, volume 1) and a fresh sound (last throttle pitch
    // 1); targets: throttle 2.1, coasting 1.6 and volume 0.5.
    struct Case {
        float flow, timeScale;
        bool throttle;
        float pitch, volume;
    };
    // The step is k = flow × 0.02, capped at 1. Flow 25 gives k = 0.5, so pitch goes from 1 to
    // 1.55 under throttle and volume from 1 to 0.75 when coasting; flow 500 would give k = 10 and
    // is held at 1.
    const Case cases[] = {
        {1, 1, true, 1 + 1.1f * 0.02f, 1},
        {25, 1, true, 1 + 1.1f * 0.5f, 1},
        {500, 1, true, 2.1f, 1},  // k never passes 1: no overshoot
        {25, 1, false, 1 + 0.6f * 0.5f, 0.75f},
        {1, 0, false, 1, 1},  // paused: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "EngineFlow " << c.flow << ", time scale " << c.timeScale
                                        << (c.throttle ? ", throttle" : ", coasting"));
        // A new rig per case is needed because the result depends on the pitch, volume and last
        // throttle pitch left by earlier frames.
        SoundRig fresh;
        fresh.sound->EngineFlow = c.flow;
        fresh.world.time().timeScale = c.timeScale;
        fresh.throttle(c.throttle);
        fresh.ride(1);
        EXPECT_NEAR(fresh.source->pitch, c.pitch, 1e-4);
        EXPECT_NEAR(fresh.source->volume, c.volume, 1e-4);
    }
}

TEST(MotoSoundSetUp, WithoutAnAudioSourceItLogsOnceAndStops) {
    World world;
    auto root = Node::create("bike");
    root->addComponent<MotoSound>();
    // The capture starts before the node joins the world so that a message logged during set-up is
    // counted. The two frames that follow show that it isn't repeated.
    log::Capture capture;
    world.addRoot(std::move(root));
    world.advanceFrame(kFrame);
    world.advanceFrame(kFrame);
    EXPECT_EQ(capture.lines(), 1);
    EXPECT_TRUE(capture.contains("audio source"));
}

}  // namespace
}  // namespace dl
