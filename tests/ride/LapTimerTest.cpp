// Laps of a circuit: its gates crossed in order count a lap and time it, a missed checkpoint or a
// way back leaves the lap uncounted, and the best lap of each circuit and kind stays in the profile.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "ride/Circuit.h"
#include "ride/LapTimer.h"

namespace dl {
namespace {

constexpr float kStep = 0.02f;  // a frame; the rider covers half a metre in each

// A box circuit 280 m round (up +z from the start, along the top, down and back), its gates the
// start line and three checkpoints, one on each of the other sides; a rider moved by hand.
struct LapCourse {
    World world;
    Circuit* circuit = nullptr;
    Node* rider = nullptr;
    LapTimer* timer = nullptr;
    float along = -5;  // the rider starts behind the line

    explicit LapCourse(ProfileStore* profile = nullptr) {
        if (profile) world.setProfile(profile);
        std::vector<Vec3> points;
        const Vec2 corners[] = {{0, 0}, {0, 100}, {40, 100}, {40, 0}};
        for (int i = 0; i < 4; ++i)
            for (int k = 0, n = int(glm::length(corners[(i + 1) % 4] - corners[i])); k < n; ++k) {
                const Vec2 p = glm::mix(corners[i], corners[(i + 1) % 4], float(k) / float(n));
                points.push_back({p.x, 0, p.y});
            }
        Node* map = world.createRoot("Map");
        circuit = map->addComponent<Circuit>();
        circuit->line = CentreLine(points);
        circuit->gates = {1.5f, 120, 190, 260};
        rider = world.createRoot("Rider");
        Node* hud = world.createRoot("Hud");
        timer = hud->addComponent<LapTimer>();
        timer->circuit = circuit;
        timer->vehicle = rider;
        timer->mapNumber = 5;
        timer->kind = "SMX";
        timer->lapText = hud->createChild("laptime")->addComponent<Text>();
        timer->bestText = hud->createChild("bestlap")->addComponent<Text>();
        place(0);
        world.advanceFrame(kStep);
    }
    // `offset` metres right of the line.
    void place(float offset) {
        const Vec3 p = circuit->line.pointAt(along), d = circuit->line.directionAt(along);
        rider->transform().setPosition(p + Vec3(d.z, 0, -d.x) * offset);
    }
    // Rides on along the line to `to`, `offset` right of it, half a metre a frame.
    void rideTo(float to, float offset = 0) {
        while (along < to) {
            along = std::min(along + 0.5f, to);
            place(offset);
            world.advanceFrame(kStep);
        }
    }
};

TEST(LapTimer, TheGatesInOrderCountALapAndTimeIt) {
    LapCourse c;
    EXPECT_FALSE(c.timer->running());
    EXPECT_EQ(c.timer->lapText->text, "LAP 1  0:00.0");
    EXPECT_EQ(c.timer->bestText->text, "BEST -:--.--");
    c.rideTo(10);
    EXPECT_TRUE(c.timer->running());
    EXPECT_EQ(c.timer->nextGate(), 1u);
    c.rideTo(280 + 10);
    ASSERT_EQ(c.timer->laps(), 1);
    // 280 m at 25 m/s, to within a frame.
    EXPECT_NEAR(c.timer->lastLap(), 11.2f, kStep);
    EXPECT_FLOAT_EQ(c.timer->best(), c.timer->lastLap());
    EXPECT_FLOAT_EQ(c.world.profile().getFloat("bestlap5SMX"), c.timer->lastLap());
    EXPECT_EQ(c.timer->bestText->text, "BEST 0:11.20");
    EXPECT_EQ(c.timer->lapText->text.rfind("LAP 2  0:00.", 0), 0u) << c.timer->lapText->text;
    EXPECT_NEAR(c.timer->lapTime(), 8.5f / 25, 2 * kStep);
}

TEST(LapTimer, AMissedCheckpointLeavesTheLapUncounted) {
    struct Case {
        const char* how;
        float detourFrom, detourTo, offset;
    } cases[] = {
        // Round the second checkpoint farther out than its posts reach.
        {"wide of a checkpoint", 180, 200, 25},
        // Over the inside of the first, the far side of the infield.
        {"cutting the infield", 110, 130, -20},
    };
    for (const Case& k : cases) {
        LapCourse c;
        c.rideTo(k.detourFrom);
        c.rideTo(k.detourTo, k.offset);
        c.rideTo(280 + 10);
        EXPECT_EQ(c.timer->laps(), 0) << k.how;
        // The finish still starts a lap afresh.
        EXPECT_TRUE(c.timer->running()) << k.how;
        EXPECT_LT(c.timer->lapTime(), 1) << k.how;
        EXPECT_FALSE(c.world.profile().hasKey("bestlap5SMX")) << k.how;
    }
}

TEST(LapTimer, OnlyRidingAcrossALineCountsIt) {
    LapCourse c;
    // Backwards over the start line from beyond it: no lap starts.
    c.along = 30;
    c.place(0);
    c.world.advanceFrame(kStep);
    for (float s = 30; s > -8; s -= 0.5f) {
        c.along = s;
        c.place(0);
        c.world.advanceFrame(kStep);
    }
    EXPECT_FALSE(c.timer->running());
    // Put down beyond a line, as the way back does, crosses nothing either.
    c.along = 140;
    c.place(0);
    c.world.advanceFrame(kStep);
    EXPECT_FALSE(c.timer->running());
    EXPECT_EQ(c.timer->nextGate(), 0u);
}

TEST(LapTimer, TheBestLapOfEachCircuitAndKindStaysUntilBeaten) {
    MemoryProfileStore profile;
    profile::keys::bestlap.at(5, "SMX").set(profile, 10.0f);
    profile::keys::bestlap.at(6, "SMX").set(profile, 5.0f);
    {
        LapCourse c(&profile);
        EXPECT_FLOAT_EQ(c.timer->best(), 10);
        EXPECT_EQ(c.timer->bestText->text, "BEST 0:10.00");
        c.rideTo(280 + 10);
        EXPECT_EQ(c.timer->laps(), 1);
        EXPECT_FLOAT_EQ(c.timer->best(), 10) << "a slower lap keeps the best";
        c.world.setProfile(nullptr);
    }
    profile::keys::bestlap.at(5, "SMX").set(profile, 12.0f);
    {
        LapCourse c(&profile);
        c.rideTo(280 + 10);
        EXPECT_NEAR(profile.getFloat("bestlap5SMX"), 11.2f, kStep) << "a faster lap takes its place";
        c.world.setProfile(nullptr);
    }
    EXPECT_FLOAT_EQ(profile.getFloat("bestlap6SMX"), 5) << "another circuit's best is its own";
    EXPECT_FALSE(profile.hasKey("bestlap5QUAD"));
}

}  // namespace
}  // namespace dl
