// The two interpolators against scripted states: the wire they write, where a copy stands at each
// moment between states, and what odd clocks and values do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "online/OnlineRideFixture.h"

namespace dl::test {
namespace {

constexpr net::ActorId kMe = 1;
// An object id holds its owner: the actor number times kObjectsPerActor, plus a number within that
// actor's range. This one belongs to actor 2 and the next to the local player, which decides
// whether a copy is interpolated.
constexpr net::ObjectId kTheirs = 2 * net::kObjectsPerActor + 1;
constexpr net::ObjectId kMine = kMe * net::kObjectsPerActor + 1;

// One copy in a world of its own, with two separate clocks: state() stamps a server time on each
// message, while local time moves only through frame(). Tests can thus put any gap between sending
// and showing.
struct Receiver {
    ScriptedRoom room;  // outlives the copies bound to it
    World world;
    VehicleCopy copy;
    explicit Receiver(net::ObjectId id = kTheirs, Vec3 created = {3, 0, -2}) {
        room.setLocalActor(kMe);
        room.people = {{kMe, "me", recordOf(), true}, {2, "them", recordOf(), false}};
        copy = buildCopy(world, room, id, created);
        // A frame of zero length lets the components start without adding time to the glide.
        world.advanceFrame(0);
    }
    // One state as the owner's copy would write it, relayed at server time ms.
    void state(const Vec3& pos, const Quat& rot, const Vec3& partEuler, std::uint32_t ms) {
        // The order is fixed: position and rotation for the motion component, then three 16-bit
        // angles for the part. Both read from the same stream in turn, so a change in one shifts
        // what the other reads.
        net::Writer w;
        w.writeVector3(pos);
        w.writeQuaternion(rot);
        for (int i = 0; i < 3; ++i) w.writeInt16(rotationsync::toTenths(partEuler[i]));
        room.relay(copy.view->id(), w, ms);
    }
    void frame(float dt) { world.advanceFrame(dt); }
    Vec3 pos() const { return copy.root->transform().position(); }
    Vec3 partEuler() const { return copy.part->transform().localEulerAngles(); }
};

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "axis " << i;
}

TEST(Motion, PartAnglesTravelAsTruncatedTenthsOfADegree) {
    ScriptedRoom room;  // outlives the copies bound to it
    World world;
    room.setLocalActor(kMe);
    room.people = {{kMe, "me", recordOf(), true}};
    VehicleCopy owner = buildCopy(world, room, kMine);
    // 359.96 degrees is 3599.6 tenths and is sent as 3599; 0.04 is 0.4 tenths and becomes 0.
    // Rounding would have sent 3600 for the first.
    owner.part->transform().setLocalEulerAngles({359.96f, 0.04f, 180.0f});
    net::Writer out;
    room.write(kMine, out);
    net::Reader r(out.bytes());
    Vec3 pos;
    Quat rot;
    std::int16_t a, b, c;
    ASSERT_TRUE(r.readVector3(pos) && r.readQuaternion(rot) && r.readInt16(a) && r.readInt16(b) && r.readInt16(c));
    // Nothing may follow the three angles, so the message is exactly what the receiver reads.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(a, 3599);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1800);

    Receiver rx;
    const Vec3 sent{359.96f, 0.04f, 180.0f};
    rx.state({}, identityQuat(), sent, 1000);
    rx.state({}, identityQuat(), sent, 1000);  // equal sent times: the part snaps
    rx.frame(0.01f);
    EXPECT_FLOAT_EQ(rx.copy.part->latestEuler.x, 359.9f);
    EXPECT_FLOAT_EQ(rx.copy.part->latestEuler.y, 0.0f);
    EXPECT_FLOAT_EQ(rx.copy.part->latestEuler.z, 180.0f);
    // The rotations are compared by the angle between them, since one rotation can be written as
    // several sets of Euler angles.
    const Quat shown = rx.copy.part->transform().localRotation();
    EXPECT_LT(angleBetween(shown, quatFromEuler(359.9f, 0, 180)), 0.01f);
}

TEST(Motion, ToTenthsTruncatesTowardsZero) {
    struct Case {
        float degrees;
        std::int16_t tenths;
    };
    // The negative cases tell truncation from rounding down: -0.15 degrees is -1.5 tenths and
    // gives -1, where a floor would give -2.
    const Case cases[] = {{0, 0}, {0.09f, 0}, {359.99f, 3599}, {-0.005f, 0}, {-0.15f, -1}, {12.34f, 123}};
    for (const Case& c : cases) EXPECT_EQ(rotationsync::toTenths(c.degrees), c.tenths) << c.degrees;
}

TEST(Motion, ACopyGlidesOverTheSendSpacingAndThenHolds) {
    Receiver rx;
    rx.state({0, 0, 0}, identityQuat(), {}, 10000);
    rx.state({0, 0, 0}, identityQuat(), {}, 10200);
    rx.frame(0.3f);  // now at the origin, the second state's pose
    const Quat turned = angleAxis(90, vec3::up);
    // Sent 200 ms after the state before it, so the glide lasts 0.2 s. It counts from this state's
    // arrival; the 0.3 s already spent are not carried over.
    rx.state({4, 2, 0}, turned, {0, 40, 0}, 10400);
    struct Case {
        float after;  // seconds since the latest state arrived
        float t;      // the fraction of the way
    };
    const Case cases[] = {{0.05f, 0.25f}, {0.1f, 0.5f}, {0.2f, 1.0f}, {0.35f, 1.0f}, {1.0f, 1.0f}};
    float elapsed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // The cases share one copy and their times are cumulative, so just the difference is
        // advanced. At 0.05 s the copy is a quarter of the way, at (1, 0.5, 0) with the part at 10
        // degrees; past 0.2 s it holds the end pose.
        rx.frame(c.after - elapsed);
        elapsed = c.after;
        expectNear(rx.pos(), Vec3(4, 2, 0) * c.t);
        EXPECT_NEAR(angleBetween(rx.copy.root->transform().rotation(), nlerpShorter(identityQuat(), turned, c.t)), 0,
                    0.05f);
        EXPECT_NEAR(rx.partEuler().y, 40 * c.t, 0.01f);
    }
}

TEST(Motion, ANonFiniteStateIsDroppedAndLaterGoodOnesStillMoveTheCopy) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const auto& [pos, rot] :
         {std::pair{Vec3(nan, 0, 0), identityQuat()}, std::pair{Vec3(0, inf, 0), identityQuat()},
          std::pair{Vec3(2, 0, 0), Quat(nan, 0, 0, 0)}}) {
        Receiver rx;
        rx.state({0, 0, 0}, identityQuat(), {}, 10000);
        rx.state({2, 0, 0}, identityQuat(), {}, 10200);
        rx.state(pos, rot, {}, 10400);  // a hostile server's: no NaN or infinity of it is taken
        // 0.3 s is longer than the 0.2 s spacing of the good states, so the copy has reached x = 2
        // and rests there.
        rx.frame(0.3f);
        expectNear(rx.pos(), {2, 0, 0});
        // The dropped state must leave the packet times alone too. The spacing is then 10600 -
        // 10200 = 400 ms, and 0.1 s of it moves the copy from 2 to 2.5; counted from 10400 it
        // would be at 3.
        rx.state({4, 0, 0}, identityQuat(), {}, 10600);
        rx.frame(0.1f);
        expectNear(rx.pos(), {2.5f, 0, 0});  // a quarter of the way: the spacing of the two good states
        const Quat q = rx.copy.root->transform().rotation();
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    }
}

TEST(Motion, PartsTurnTheShorterWayRoundEachAxis) {
    struct Case {
        float from, to, t, shown;
    };
    // Results are not wrapped into 0 to 360: 350 to 10 goes up by 20 and is 360 halfway, while 0
    // to 190 goes down by 170 and ends at -170. A difference of exactly 180, as from 90 to 270, is
    // taken upwards.
    const Case cases[] = {
        {350, 10, 0.5f, 360}, {350, 10, 0.25f, 355}, {10, 350, 0.5f, 0}, {0, 180, 0.5f, 90},
        {90, 270, 0.5f, 180}, {0, 190, 1.0f, -170},  {45, 45, 0.7f, 45}, {359.9f, 0, 1.0f, 360},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rotationsync::shorterArc(c.from, c.to, c.t), c.shown, 1e-3f) << c.from << " -> " << c.to;

    // 350 to 10 on a copy passes through 0, never near 180.
    Receiver rx;
    // The part starts at 350 so that the first two states do not turn it and the glide under test
    // begins there.
    rx.copy.part->transform().setLocalEulerAngles({0, 350, 0});
    rx.state({}, identityQuat(), {0, 350, 0}, 5000);
    rx.state({}, identityQuat(), {0, 350, 0}, 5200);
    rx.frame(0.25f);
    rx.state({}, identityQuat(), {0, 10, 0}, 5400);
    // Ten frames of 0.02 s cover the 0.2 s spacing exactly, at 2 degrees a frame: 352, 354 and so
    // on through 0 to 10. The range check leaves 0.1 degree for rounding at either end.
    for (int i = 0; i < 10; ++i) {
        rx.frame(0.02f);
        const float y = rx.partEuler().y;
        EXPECT_TRUE(y > 349.9f || y < 10.1f) << y;
    }
    EXPECT_NEAR(rx.partEuler().y, 10, 0.01f);
}

TEST(Motion, EqualSentTimesJumpToTheLatestPose) {
    Receiver rx;
    rx.state({1, 0, 1}, identityQuat(), {0, 20, 0}, 7000);
    rx.state({5, 0, 5}, identityQuat(), {0, 30, 0}, 7000);
    EXPECT_NEAR(rx.partEuler().y, 0, 1e-3f);  // nothing moves before a frame tick
    // With no time between the two states there is nothing to glide over, so even a frame of 1 ms
    // reaches the latest pose.
    rx.frame(0.001f);
    expectNear(rx.pos(), {5, 0, 5});
    EXPECT_NEAR(rx.partEuler().y, 30, 0.01f);
    EXPECT_FLOAT_EQ(rx.copy.part->currentTime, 0);  // a snap does not advance the part's clock
}

TEST(Motion, AWrappedServerClockHoldsThePoseAndSnapsThePart) {
    Receiver rx;
    rx.state({2, 0, 0}, identityQuat(), {0, 10, 0}, 4294967000u);
    rx.state({2, 0, 0}, identityQuat(), {0, 10, 0}, 4294967200u);
    rx.frame(0.3f);
    // The 32-bit millisecond clock passes its end 96 ms after the last state, so 104 is really 200
    // ms later. Subtracted as plain numbers, the spacing comes to about -4294967 s.
    rx.state({9, 0, 0}, identityQuat(), {0, 50, 0}, 104);  // the clock went round in between
    EXPECT_LT(rx.copy.motion->currentPacketTime - rx.copy.motion->lastPacketTime, 0);
    // A negative spacing gives the root a fraction of 0, so it stays at x = 2 however long the
    // frames are, while the part goes straight to 50.
    rx.frame(0.1f);
    rx.frame(0.5f);
    expectNear(rx.pos(), {2, 0, 0});
    EXPECT_NEAR(rx.partEuler().y, 50, 0.01f);
}

TEST(Motion, ACopyStaysWhereItWasCreatedUntilItHasASendSpacing) {
    Receiver rx(kTheirs, {3, 0, -2});
    const Vec3 created{3, 0, -2};
    rx.copy.part->transform().setLocalEulerAngles({0, 25, 0});
    rx.frame(0.1f);  // no state yet
    expectNear(rx.pos(), created);
    EXPECT_NEAR(rx.partEuler().y, 25, 0.01f);
    // Measured from zero, the spacing would be 60 s and the 0.3 s below would move the copy by
    // 0.0025, which is more than the tolerance of 0.0001.
    rx.state({3.5f, 0, -2}, identityQuat(), {0, 26, 0}, 60000);  // the first: no spacing yet
    rx.frame(0.1f);
    rx.frame(0.2f);
    expectNear(rx.pos(), created);
    EXPECT_NEAR(rx.partEuler().y, 25, 0.01f);
    rx.state({4, 0, -2}, identityQuat(), {0, 27, 0}, 60200);  // now the owner's spacing is known
    // Half of the 0.2 s spacing has passed. The glide starts where the copy stands, not at the
    // first state's position: from 3 to 4 gives 3.5, and from 25 to 27 degrees gives 26.
    rx.frame(0.1f);
    expectNear(rx.pos(), {3.5f, 0, -2});
    EXPECT_NEAR(rx.partEuler().y, 26, 0.01f);
}

TEST(Motion, TheOwnersCopyIsNeverMoved) {
    Receiver rx(kMine, {1, 0, 1});
    rx.copy.part->transform().setLocalEulerAngles({0, 15, 0});
    rx.state({8, 0, 8}, identityQuat(), {0, 90, 0}, 1000);
    // Equal times would make a remote copy snap, and the 200 ms after them would make it glide.
    // The owner's copy must ignore both, over a full second of frames.
    rx.state({9, 0, 9}, identityQuat(), {0, 95, 0}, 1000);
    rx.state({9, 0, 9}, identityQuat(), {0, 95, 0}, 1200);
    for (int i = 0; i < 20; ++i) rx.frame(0.05f);
    expectNear(rx.pos(), {1, 0, 1});
    EXPECT_NEAR(rx.partEuler().y, 15, 0.01f);
}

TEST(Motion, AValueOfAnotherTypeStopsThatComponentAndTheRestOfTheState) {
    struct Case {
        const char* what;
        std::function<void(net::Writer&)> write;
        // Which of the three values the receiver takes before the first mismatch; none after it
        // may be taken.
        bool posRead, rotRead, partRead;
    };
    const Quat turned = angleAxis(45, vec3::up);
    const Case cases[] = {
        {"an int for the position", [](net::Writer& w) { w.writeInt32(1); }, false, false, false},
        {"floats for the rotation",
         [](net::Writer& w) {
             w.writeVector3({6, 0, 0});
             w.writeFloat(1);
         },
         true, false, false},
        {"ints of 32 bits for the part",
         [&](net::Writer& w) {
             w.writeVector3({6, 0, 0});
             w.writeQuaternion(turned);
             w.writeInt32(100);
         },
         true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receiver rx;
        net::Writer w;
        c.write(w);
        rx.room.relay(kTheirs, w, 500);
        EXPECT_EQ(rx.copy.motion->latestPos == Vec3(6, 0, 0), c.posRead);
        EXPECT_EQ(rx.copy.motion->latestRot == turned, c.rotRead);
        // The root's position is stored as soon as it is read, but the state counts as received
        // only when the rotation has been read as well. In the second case the position is
        // therefore new while the count stays 0.
        EXPECT_EQ(rx.copy.motion->statesReceived(), c.rotRead ? 1 : 0);
        EXPECT_EQ(rx.copy.part->statesReceived(), c.partRead ? 1 : 0);
        // The part's clock must not move for a state it could not read, or its next spacing would
        // be measured from the wrong time.
        EXPECT_EQ(rx.copy.part->currentPacketTime, 0);
    }
}

TEST(Motion, GlideFractionAtTheEdges) {
    struct Case {
        double current, interval;
        float t;
    };
    // 0.1 of 0.2 s is half; 0.3 of 0.2 s would be 1.5 and is capped at 1. A zero interval gives 1
    // without dividing, and a negative one, as after a clock wrap, gives 0.
    const Case cases[] = {{0.1, 0.2, 0.5f}, {0.3, 0.2, 1}, {0.05, 0, 1}, {0, 0, 1}, {0.1, -4294967.0, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(glideFraction(c.current, c.interval), c.t) << c.current << "/" << c.interval;
    // The shorter arc: from q to -q's neighbour does not swing the long way.
    const Quat a = angleAxis(10, vec3::up), b = -angleAxis(20, vec3::up);
    // A quaternion and its negative are the same rotation, so b still stands for 20 degrees and
    // the halfway point must be 15. Blending the components without matching signs would nearly
    // cancel them.
    EXPECT_NEAR(angleBetween(nlerpShorter(a, b, 0.5f), angleAxis(15, vec3::up)), 0, 0.05f);
}

}  // namespace
}  // namespace dl::test
