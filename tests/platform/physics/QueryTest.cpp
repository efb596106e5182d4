/*
 * Asks the physics world what a ray hits or a sphere overlaps, and compares the answers with
 * geometry worked out by hand. Most of the checks run without stepping the world first, so a
 * collider must be findable as soon as its node is set up. Layer masks choose by bit, bit n
 * standing for layer n, and enabling or disabling a collider must show in the very next query.
 */
#include "platform/physics/PhysicsFixture.h"

namespace dl::test {
namespace {

using Queries = PhysicsFixture;

TEST_F(Queries, RaysReportDistancePointNormalAndCollider) {
    Node* floor = ground(0);
    Node* crate = world.createRoot("Crate");
    crate->transform().setPosition(Vec3(10, 1, 0));
    crate->addComponent<BoxCollider>()->size = Vec3(2, 2, 2);
    Node* ball = sphere(Vec3(-10, 3, 0), 0.5f);
    body(ball).setUseGravity(false);
    struct Case {
        Vec3 origin, direction;
        float maxDistance;
        // Null means the ray should hit nothing, and the distance and normal of such a row are not
        // read.
        Node* expected;
        float distance;
        Vec3 normal;
    } cases[] = {
        {{0, 1.5f, 0}, {0, -1, 0}, kInfinity, floor, 1.5f, {0, 1, 0}},
        {{0, 1.51f, 0}, {0, -1, 0}, kInfinity, floor, 1.51f, {0, 1, 0}},
        {{0, 1000, 0}, {0, -1, 0}, kInfinity, floor, 1000, {0, 1, 0}},
        {{0, 1.5f, 0}, {0, -1, 0}, 1.4f, nullptr, 0, {0, 0, 0}},      // beyond the maximum distance
        {{0, 1.5f, 0}, {0, 1, 0}, kInfinity, nullptr, 0, {0, 0, 0}},  // nothing above
        {{0, 1, 0}, {1, 0, 0}, kInfinity, crate, 9, {-1, 0, 0}},
        {{10, 1, -5}, {0, 0, 2}, kInfinity, crate, 4, {0, 0, -1}},  // direction need not be unit
        {{10, 1, 0}, {1, 0, 0}, kInfinity, nullptr, 0, {0, 0, 0}},  // starts inside the crate
        {{-10, 10, 0}, {0, -1, 0}, kInfinity, ball, 6.5f, {0, 1, 0}},
        {{-10, 3, 0}, {0, -1, 0}, kInfinity, floor, 3, {0, 1, 0}},  // starts inside the ball
    };
    // Distances are in metres along the normalised direction, not multiples of the vector passed
    // in. From z = -5 to the crate's face at z = -1 is 4, even with a direction of length 2. A
    // collider that contains the origin is passed over, so the ray starting in the ball reports
    // the floor 3 m below.
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = physics.raycast(c.origin, c.direction, hit, c.maxDistance);
        ASSERT_EQ(got, c.expected != nullptr) << "from " << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        if (!got) continue;
        EXPECT_EQ(&hit.collider->node(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0, 1e-3f);
    }
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3(-10, 10, 0), Vec3(0, -1, 0), hit));
    // The ball is the one target here with a RigidBody, so the body field is checked on it
    // separately.
    EXPECT_EQ(hit.rigidBody, &body(ball));
}

TEST_F(Queries, LayerMasksSkipTheIgnoreRayLayerByDefault) {
    ground(0);
    Node* roof = world.createRoot("Roof");
    roof->transform().setPosition(Vec3(0, 5, 0));
    roof->addComponent<BoxCollider>()->size = Vec3(10, 1, 10);
    roof->setLayer(kIgnoreRaycastLayer);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    // The roof's top is at 5.5 m, so hitting it would give 4.5. A distance of 10 shows the default
    // mask let the ray pass.
    EXPECT_NEAR(hit.distance, 10, 1e-4f);  // through the roof to the ground
    ASSERT_TRUE(physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, kInfinity, kAllLayers));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // Neither the ground nor the roof is on layer 5, so this mask leaves nothing to hit.
    EXPECT_FALSE(physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, kInfinity, 1 << 5));
}

TEST_F(Queries, SphereOverlapsFindTouchingCollidersOnly) {
    ground(0);
    Node* ball = sphere(Vec3(5, 1, 0), 0.5f);
    body(ball).setUseGravity(false);
    // A layer of its own lets the last two rows pick out the ball alone with 1 << 8 and the ground
    // alone with the inverse.
    ball->setLayer(8);
    struct Case {
        Vec3 center;
        float radius;
        int mask;
        int count;
    } cases[] = {
        {{0, -0.1f, 0}, 0.2f, kAllLayers, 1},                                       // buried in the ground
        {{0, 0.3f, 0}, 0.31f, kAllLayers, 1},                                       // just touching from above
        {{0, 0.31f, 0}, 0.3f, kAllLayers, 0},                                       // a near miss is a miss
        {{5, 1.8f, 0}, 0.3f, kAllLayers, 1},                                        // the ball
        {{5, 1.81f, 0}, 0.3f, kAllLayers, 0}, {{5, 0.6f, 0}, 0.7f, kAllLayers, 2},  // ball and ground
        {{5, 0.6f, 0}, 0.7f, 1 << 8, 1},      {{5, 0.6f, 0}, 0.7f, ~(1 << 8), 1},
    };
    // Colliders count as solid, so a sphere centred below the ground's surface still finds it.
    // Exact touching counts too: at y = 1.8 the centres are 0.8 apart, equal to 0.5 + 0.3, while
    // 0.01 m higher misses. At y = 0.6 with radius 0.7 the sphere reaches down to -0.1 and meets
    // both colliders.
    for (const Case& c : cases) {
        EXPECT_EQ(int(physics.overlapSphere(c.center, c.radius, c.mask).size()), c.count)
            << c.center.x << "," << c.center.y << " r " << c.radius;
        // The yes-or-no query must agree with the list for each row, masks included.
        EXPECT_EQ(physics.checkSphere(c.center, c.radius, c.mask), c.count > 0);
    }
}

TEST_F(Queries, ADisabledColliderLeavesQueriesAtOnce) {
    ground(0);
    Node* ball = sphere(Vec3(0, 3, 0), 0.5f);
    body(ball).setUseGravity(false);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(&hit.collider->node(), ball);
    ball->getComponent<SphereCollider>()->setEnabled(false);
    // No step runs between the switch and this ray, so the change cannot wait for the next
    // simulation step. The ray now goes past the ball's top at 3.5 m down to the ground.
    ASSERT_TRUE(physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    // This small sphere lies wholly inside the ball and far above the ground, so only the ball can
    // answer it, here and after it is enabled again.
    EXPECT_FALSE(physics.checkSphere(Vec3(0, 3, 0), 0.1f));
    ball->getComponent<SphereCollider>()->setEnabled(true);
    EXPECT_TRUE(physics.checkSphere(Vec3(0, 3, 0), 0.1f));
}

}  // namespace
}  // namespace dl::test
