/*
 * Checks that the engine sound passes the bike's speed and the throttle button on to the synth. A
 * test sets the body's velocity or calls a button handler, runs one frame, and then reads the
 * synth's rpm or throttle. The frame has to come in between, since the tests expect the values on
 * the synth only after it.
 */
#include <gtest/gtest.h>

#include "platform/audio/EngineSynth.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/EngineSoundNew.h"

namespace dl {
namespace {

struct EngineSoundNewTest : testing::Test {
    World world;
    RigidBody* body = nullptr;
    EngineSynth* synth = nullptr;
    EngineSoundNew* sound = nullptr;

    EngineSoundNewTest() {
        PhysicsWorld::install(world);
        Node* root = world.createRoot("bike");
        body = root->addComponent<RigidBody>();
        // Gravity would add speed during the frame, and the rpm would no longer belong to the
        // velocity the case set.
        body->setUseGravity(false);
        synth = root->createChild("engine")->addComponent<EngineSynth>();
        sound = root->addComponent<EngineSoundNew>();
        sound->newsound = synth;
        sound->Personaje = body;
    }
};

// The readout is speed times 4, and each 60 units of it add 3500 rpm to the idle 1200: 15 m/s
// gives 4700, 30 m/s gives 8200. The velocity {9, 0, 12} has length 15, so it gives 4700 too.
TEST_F(EngineSoundNewTest, EngineSpeedRisesFromIdleWithTheSpeedReadout) {
    struct Case {
        Vec3 velocity;
        float rpm;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1200},   {{0, 0, 15}, 4700},  // readout 60
        {{0, 0, -15}, 4700},                      // backwards counts the same
        {{9, 0, 12}, 4700},                       // any direction
        {{0, 0, 30}, 8200},                       // readout 120
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "velocity z " << c.velocity.z);
        body->setVelocity(c.velocity);
        world.advanceFrame(0.02f);
        EXPECT_NEAR(synth->rpm, c.rpm, 0.5f);
    }
}

// The steps share one component, so their order counts: the second press must leave the throttle
// on, not toggle it.
TEST_F(EngineSoundNewTest, ThrottleFollowsTheButton) {
    struct Step {
        void (EngineSoundNew::*action)();
        bool throttle;
    };
    const Step steps[] = {{nullptr, false},
                          {&EngineSoundNew::GasDado, true},
                          {&EngineSoundNew::GasDado, true},
                          {&EngineSoundNew::GasNoDado, false}};
    for (const Step& s : steps) {
        if (s.action) (sound->*s.action)();
        world.advanceFrame(0.02f);
        EXPECT_EQ(synth->throttle, s.throttle);
    }
}

}  // namespace
}  // namespace dl
