// The stunt score's rules on frames made up here: what each move earns, when it is no move, how
// the combo chains and what a crash or a stop does to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vehicle/StuntTally.h"

namespace dl {
namespace {

constexpr float kFrame = 1.0f / 60;

StuntValues values() {
    StuntValues v;
    v.wheeliePointsPerMetre = 10;
    v.wheelieLeastSeconds = 0.6f;
    v.airPointsPerTenth = 20;
    v.airLeastSeconds = 0.3f;
    v.posePointsPerSecond = {60, 100, 80};
    v.poseLeastSeconds = 0.5f;
    v.landingPoints = 150;
    v.landingNoseDegrees = 20;
    v.landingSettleSeconds = 1;
    v.chainSeconds = 2;
    v.comboStep = 0.5f;
    v.comboMost = 2;
    v.stopSpeed = 0.5f;
    v.popupSeconds = 1.5f;
    return v;
}

// Riding on at 10 m/s, level, wheels down.
StuntSample riding() {
    StuntSample s;
    s.speed = 10;
    s.metres = 10.4f * kFrame;  // clear of a whole metre
    s.wheelsDown = true;
    return s;
}
StuntSample wheelie() {
    StuntSample s = riding();
    s.inTrickWindow = s.frontUp = true;
    s.wheelsDown = false;
    return s;
}
StuntSample air() {
    StuntSample s = riding();
    s.airborne = true;
    s.wheelsDown = false;
    return s;
}
StuntSample crashed() {
    StuntSample s;
    s.crashed = true;
    return s;
}

struct Ride {
    StuntTally tally{values()};
    // The moves scored, by name and points, in order.
    std::vector<std::pair<std::string, int>> moves;
    void feed(const StuntSample& s, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) {
            const int before = tally.movesScored();
            tally.step(s, kFrame);
            if (tally.movesScored() != before)
                moves.emplace_back(stuntMoveName(tally.lastMove(), tally.lastPose()), tally.lastPoints());
        }
    }
};

using Moves = std::vector<std::pair<std::string, int>>;

TEST(StuntTally, EachMoveEarnsItsOwnMeasureAndTooLittleIsNoMove) {
    struct Case {
        const char* what;
        StuntSample sample;
        float seconds;
        Moves moves;
    } cases[] = {
        // 10.4 m a second for 2 s: 20 whole metres.
        {"wheelie", wheelie(), 2, {{"WHEELIE", 200}}},
        {"short wheelie", wheelie(), 0.5f, {}},
        // The nose up a ramp's face, front wheel on it.
        {"up a ramp",
         [] {
             StuntSample s = wheelie();
             s.frontUp = false;
             return s;
         }(),
         2,
         {}},
        // 0.95 s: nine whole tenths.
        {"air", air(), 0.95f, {{"AIR", 180}}},
        {"hop", air(), 0.25f, {}},
        // The second pose at 100 a second for 1.2 s.
        {"pose",
         [] {
             StuntSample s = wheelie();
             s.pose = 1;
             s.metres = 0;
             return s;
         }(),
         1.2f,
         {{"SUPERMAN", 120}}},
        {"pose flicked",
         [] {
             StuntSample s = wheelie();
             s.pose = 2;
             s.metres = 0;
             return s;
         }(),
         0.4f,
         {}},
        // trickmov cancels a trick outside its window; one frame of it earns nothing.
        {"pose outside the window",
         [] {
             StuntSample s = riding();
             s.pose = 0;
             return s;
         }(),
         2,
         {}},
    };
    for (const Case& c : cases) {
        Ride r;
        r.feed(c.sample, c.seconds);
        r.feed(riding(), 0.1f);  // the move ends
        EXPECT_EQ(r.moves, c.moves) << c.what;
    }
}

TEST(StuntTally, ACleanLandingIsBothWheelsDownNoseWithinTwentyDegreesAndNoCrashForASecond) {
    struct Case {
        const char* what;
        float nose;        // at touchdown
        bool wheelsDown;   // in the settling second
        StuntSample then;  // for the rest of that second
        bool clean;
    } cases[] = {
        {"nose 19 down", 19, true, riding(), true},
        {"nose 19 up", -19, true, riding(), true},
        {"nose 21 down", 21, true, riding(), false},
        {"on the back wheel throughout", 0, false, riding(), false},
        {"crashed in the second", 0, true, crashed(), false},
        {"bounced off again", 0, true, air(), false},
    };
    for (const Case& c : cases) {
        Ride r;
        r.feed(air(), 1);
        StuntSample touch = riding();
        touch.noseDegrees = c.nose;
        touch.wheelsDown = c.wheelsDown;
        r.feed(touch, 0.3f);
        StuntSample rest = c.then;
        rest.wheelsDown = rest.wheelsDown && c.wheelsDown;
        r.feed(rest, 0.8f);
        r.feed(riding(), 0.2f);
        ASSERT_FALSE(r.moves.empty()) << c.what;
        EXPECT_EQ(r.moves[0], (std::pair<std::string, int>{"AIR", 200})) << c.what;
        const bool landed = r.moves.size() > 1 && r.moves[1].first == "CLEAN LANDING";
        EXPECT_EQ(landed, c.clean) << c.what;
        if (landed) {
            EXPECT_EQ(r.moves[1].second, 225) << "chained to its air: x1.5";
        }
    }
}

TEST(StuntTally, MovesWithinTwoSecondsChainAndTheComboIsLostOnACrashOrAStop) {
    struct Case {
        const char* what;
        std::vector<std::pair<StuntSample, float>> between;
        float combo;  // what the second wheelie earned by
    } cases[] = {
        {"chained", {{riding(), 1.9f}}, 1.5f},
        {"too late", {{riding(), 2.1f}}, 1},
        {"stopped", {{StuntSample{}, 0.2f}}, 1},
        // The time a move is under way does not count, though a hop too short to score.
        {"a hop between", {{riding(), 1.5f}, {air(), 0.25f}, {riding(), 0.4f}}, 1.5f},
    };
    for (const Case& c : cases) {
        Ride r;
        r.feed(wheelie(), 1);
        for (const auto& [sample, seconds] : c.between) r.feed(sample, seconds);
        r.feed(wheelie(), 1);
        r.feed(riding(), 0.05f);
        ASSERT_EQ(r.moves.size(), 2u) << c.what;
        EXPECT_EQ(r.moves[1].second, static_cast<int>(100 * c.combo)) << c.what;
    }
    // The multiplier grows by its step up to its most.
    Ride r;
    for (int i = 0; i < 4; ++i) {
        r.feed(wheelie(), 1);
        r.feed(riding(), 0.05f);
    }
    EXPECT_EQ(r.moves, (Moves{{"WHEELIE", 100}, {"WHEELIE", 150}, {"WHEELIE", 200}, {"WHEELIE", 200}}));
    EXPECT_EQ(r.tally.combo(), 2);
}

TEST(StuntTally, ACrashKeepsTheTotalDropsWhatWasUnderWayAndGettingBackOnStartsAfresh) {
    Ride r;
    r.feed(wheelie(), 1);
    r.feed(riding(), 0.1f);
    r.feed(air(), 2);  // crashed in the air: no AIR
    r.feed(crashed(), 1);
    EXPECT_EQ(r.moves, (Moves{{"WHEELIE", 100}}));
    EXPECT_TRUE(r.tally.over());
    EXPECT_EQ(r.tally.total(), 100) << "for the crash panel";
    EXPECT_EQ(r.tally.combo(), 1);
    r.feed(riding(), kFrame);
    EXPECT_FALSE(r.tally.over());
    EXPECT_EQ(r.tally.total(), 0);
    EXPECT_EQ(r.tally.lastMove(), StuntMove::None);
    r.feed(wheelie(), 1);
    r.feed(riding(), 0.1f);
    EXPECT_EQ(r.tally.total(), 100) << "x1, the crash ended the chain";
}

TEST(StuntTally, SwitchingPosesEndsTheFirstWithItsOwnPoints) {
    Ride r;
    StuntSample s = wheelie();
    s.metres = 0;
    s.pose = 0;
    r.feed(s, 1);
    s.pose = 2;
    r.feed(s, 1);
    r.feed(riding(), 0.1f);
    // NO HANDER at 60 a second; CAN CAN at 80, chained: x1.5. The wheelie that held them rode no
    // metre and earns nothing, so it is no move.
    EXPECT_EQ(r.moves, (Moves{{"NO HANDER", 60}, {"CAN CAN", 120}}));
}

}  // namespace
}  // namespace dl
