#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/PhysicsFixture.h"
#include "support/WheeledRig.h"

namespace dl::test {
namespace {

struct RideLog {
    float lowestWheel = 1e9f;   // lowest wheel centre
    float worstGap = 0;         // largest joint separation across the locked axes
    float worstForkTravel = 0;  // the fork's slide along its free axis
    float maxRootSpin = 0;      // after settling
    float maxRootBounce = 0;    // vertical speed after settling
    float endSpeed = 0;
    float endX = 0;
    std::vector<float> poses;  // every body's pose every step, for determinism
};

RideLog ride(bool bumps, int steps) {
    World world;
    PhysicsWorld::install(world);
    rig::buildGround(world, bumps);
    rig::Rig r = rig::buildRig(world, 30);
    RideLog log;
    for (int i = 0; i < steps; ++i) {
        world.advanceFrame(kStep);
        for (RigidBody* b : r.bodies) {
            const Vec3 p = b->node().transform().position();
            const Quat q = b->node().transform().rotation();
            log.poses.insert(log.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        for (RigidBody* w : {r.bodies[2], r.bodies[4]})
            log.lowestWheel = std::min(log.lowestWheel, w->node().transform().position().y);
        for (int k = 0; k < 4; ++k) {
            Vec3 gap = rig::jointGap(*r.joints[k]);
            if (k == 0) {
                log.worstForkTravel = std::max(log.worstForkTravel, std::fabs(gap.y));
                gap.y = 0;
            }
            log.worstGap = std::max(log.worstGap, glm::length(gap));
        }
        if (i > 50) {
            RigidBody& root = *r.bodies[0];
            log.maxRootSpin = std::max(log.maxRootSpin, glm::length(root.angularVelocity()));
            log.maxRootBounce = std::max(log.maxRootBounce, std::fabs(root.velocity().y));
        }
    }
    log.endSpeed = glm::length(r.bodies[0]->velocity());
    log.endX = r.root->transform().position().x;
    return log;
}

TEST(WheeledRig, HoldsTogetherAt30MetresPerSecondOnFlatGroundAndOverBumps) {
    struct Case {
        bool bumps;
        float lowestWheel;  // how far below its radius a wheel centre may dip
        float gap, fork, spin, bounce;
    } cases[] = {
        {false, rig::kWheelRadius - 0.005f, 0.005f, 0.03f, 0.2f, 0.05f},
        // Landing from the rollers' hops the joints give a little and recover.
        {true, rig::kWheelRadius - 0.01f, 0.02f, 0.08f, 3.0f, 2.0f},
    };
    for (const Case& c : cases) {
        const RideLog log = ride(c.bumps, 300);  // six seconds, 180 m
        const char* what = c.bumps ? "bumps" : "flat";
        EXPECT_GT(log.lowestWheel, c.lowestWheel) << what;  // no sinking, no tunnelling
        EXPECT_LT(log.worstGap, c.gap) << what;             // joints hold
        EXPECT_LT(log.worstForkTravel, c.fork) << what;     // the fork stays near its limit
        EXPECT_LT(log.maxRootSpin, c.spin) << what;         // no jitter
        EXPECT_LT(log.maxRootBounce, c.bounce) << what;
        EXPECT_NEAR(log.endSpeed, 30, 1.5f) << what;
        EXPECT_NEAR(log.endX, 0, 0.5f) << what;  // runs straight
    }
}

TEST(WheeledRig, EqualInputsGiveEqualResults) {
    const RideLog a = ride(true, 150), b = ride(true, 150);
    ASSERT_EQ(a.poses.size(), b.poses.size());
    EXPECT_EQ(std::memcmp(a.poses.data(), b.poses.data(), a.poses.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace dl::test
