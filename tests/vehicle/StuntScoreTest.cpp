// The stunt score on a real ride: the moves the physics makes, what the HUD and the crash panel
// show of them, and the best each open map keeps per kind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/ScoredRide.h"

namespace dl::test {
namespace {

TEST(StuntScore, AWheelieHeldInTheTrickWindowForThreeSecondsScoresWheeliePoints) {
    ScoredRide r(0);
    ASSERT_NE(r.score, nullptr);
    r.frames(ScoredRide::kFrame);
    EXPECT_EQ(r.label("scoreTotal").text, "SCORE 0");
    ASSERT_GE(r.holdWheelie(3), 3.0f);
    const StuntTally& t = r.tally();
    ASSERT_EQ(t.lastMove(), StuntMove::Wheelie);
    EXPECT_GT(t.lastAmount(), 15.0f) << "metres ridden on the back wheel";
    EXPECT_EQ(t.lastPoints(), static_cast<int>(t.lastAmount()) * r.score->values.wheeliePointsPerMetre);
    EXPECT_EQ(t.total(), t.lastPoints());
    // The move pops up, and the total and the combo show at the top.
    EXPECT_EQ(r.label("moveName").text, "WHEELIE");
    EXPECT_EQ(r.label("moveName").color.w, 1);
    EXPECT_NE(r.label("movePoints").text.find('+' + std::to_string(t.lastPoints())), std::string::npos)
        << r.label("movePoints").text;
    EXPECT_EQ(r.label("scoreTotal").text, "SCORE " + std::to_string(t.total()));
    EXPECT_EQ(r.label("scoreCombo").text, "COMBO \u00d71.5");
    r.frames(r.score->values.popupSeconds + 0.1f);
    EXPECT_EQ(r.label("moveName").color.w, 0) << "only briefly";
}

TEST(StuntScore, AJumpOnMapFiveScoresAirAndACleanLanding) {
    ScoredRide r(5, false);
    ASSERT_NE(r.score, nullptr);
    r.throttle();
    std::vector<StuntMove> moves;
    int seen = 0;
    float airSeconds = 0;
    int airPoints = 0;
    for (float t = 0; t < 16 && moves.size() < 2; t += ScoredRide::kFrame) {
        r.world.advanceFrame(ScoredRide::kFrame);
        if (r.tally().movesScored() == seen) continue;
        seen = r.tally().movesScored();
        moves.push_back(r.tally().lastMove());
        if (r.tally().lastMove() == StuntMove::Air) {
            airSeconds = r.tally().lastAmount();
            airPoints = r.tally().lastPoints();
        }
    }
    ASSERT_EQ(moves, (std::vector<StuntMove>{StuntMove::Air, StuntMove::Landing}));
    EXPECT_GT(airSeconds, 0.2f) << "over the first table";
    EXPECT_EQ(airPoints, static_cast<int>(std::floor(airSeconds * 10 + 1e-3f)) * r.score->values.airPointsPerTenth);
    EXPECT_FALSE(r.crashed());
    EXPECT_EQ(r.label("moveName").text, "CLEAN LANDING");
}

TEST(StuntScore, ACrashResetsTheComboAndKeepsTheTotalForTheCrashPanel) {
    ScoredRide r(0);
    r.holdWheelie(2);
    const int before = r.tally().total();
    ASSERT_GT(before, 0);
    ASSERT_GT(r.tally().combo(), 1);
    r.loopOver();
    ASSERT_TRUE(r.crashed());
    // The slow loop may bank its own wheelie as the nose passes the window's top before the crash;
    // whatever stood at the crash is the ride's score, and nothing after it adds.
    const int total = r.tally().total();
    EXPECT_GE(total, before);
    r.frames(0.1f);
    EXPECT_EQ(r.tally().combo(), 1);
    EXPECT_EQ(r.tally().total(), total) << "nothing scores after the crash";
    EXPECT_TRUE(r.world.find("CrashPanel")->activeInHierarchy());
    EXPECT_EQ(r.label("crashScore").text, "SCORE " + std::to_string(total));
    EXPECT_EQ(r.label("scoreTotal").text, "") << "the panel tells it";
    EXPECT_EQ(r.label("scoreCombo").text, "");
}

TEST(StuntScore, OnAnOpenMapTheBestOfTheKindIsKeptAndNeverLowered) {
    struct Case {
        const char* what;
        int map;
        int kept;  // the best stored before the ride, 0 none
        bool beaten;
    } cases[] = {
        {"a first ride on the island", 1, 0, true},
        {"a better one before", 1, 100000, false},
        {"a track keeps none", 8, 0, false},
    };
    for (const Case& c : cases) {
        const std::string key = "best" + std::to_string(c.map) + ".SMX";
        MemoryProfileStore profile;
        if (c.kept) profile.setInt(key, c.kept);
        ScoredRide r(c.map, true, "SMX", &profile);
        r.holdWheelie(2);
        const int total = r.tally().total();
        ASSERT_GT(total, 0) << c.what;
        EXPECT_EQ(r.score->newBest(), c.beaten) << c.what;
        if (c.map == 8) {
            EXPECT_FALSE(r.score->keepsBest()) << c.what;
            EXPECT_FALSE(r.world.profile().hasKey(key)) << c.what;
            EXPECT_EQ(r.label("crashBest").text, "") << c.what;
            continue;
        }
        EXPECT_EQ(r.world.profile().getInt(key), c.beaten ? total : c.kept) << c.what;
        EXPECT_EQ(r.label("crashBest").text, c.beaten ? "NEW BEST!" : "BEST " + std::to_string(c.kept)) << c.what;
    }
}

}  // namespace
}  // namespace dl::test
