// Heightfield and triangle-mesh ground: rays, sphere probes and contacts as on boxes.
#include "platform/physics/PhysicsFixture.h"

namespace dl::test {
namespace {

class Terrain : public PhysicsFixture {
protected:
    // 5 × 5 samples 2 m apart around the node, flat at 0 but for a peak of 2 in the middle, so
    // the four cells round it are folded and their diagonals decide the surface.
    HeightfieldCollider* peak(Vec3 at = Vec3(0)) {
        Node* n = world.createRoot("Heightfield");
        n->transform().setPosition(at);
        auto* hf = n->addComponent<HeightfieldCollider>();
        hf->columns = 5;
        hf->rows = 5;
        hf->spacing = {2, 2};
        hf->heights.assign(25, 0.0f);
        // Index 12 = 2 × 5 + 2 is the third sample of the third row, the middle of the grid and so
        // right at the node. The grid reaches 4 m from there along x and z.
        hf->heights[12] = 2;
        return hf;
    }
    // A flat square of two triangles, 20 m a side, at height `top`.
    MeshCollider* floor(float top, Vec3 at = Vec3(0)) {
        Node* n = world.createRoot("Mesh");
        n->transform().setPosition(at);
        auto* m = n->addComponent<MeshCollider>();
        // The corners are listed so that both triangles wind upwards: from corner 0 the edges (0,
        // 0, 20) and (20, 0, 20) have the cross product (0, 400, 0). The ray and probe tests rely
        // on this being a two-sided sheet with no thickness.
        m->vertices = {{-10, top, -10}, {-10, top, 10}, {10, top, 10}, {10, top, -10}};
        m->indices = {0, 1, 2, 0, 2, 3};
        return m;
    }
};

TEST_F(Terrain, RaysHitHeightfieldsFromAboveAndMeshesFromEitherSide) {
    peak();
    floor(1, Vec3(40, 0, 0));
    // Worked on the folded side: the plane through (0, 0, -2), (-2, 0, 0) and the peak (0, 2, 0)
    // is y = 2 + x + z, so at x = -0.5, z = -1 the ground is at 0.5 and a ray from height 10
    // travels 9.5. The level ray at height 1 and z = -1 meets that plane at x = 0, 6 m from its
    // start.
    struct Case {
        Vec3 origin, direction;
        bool hits;
        float distance;
        Vec3 normal;
    } cases[] = {
        {{-3, 10, -3}, {0, -1, 0}, true, 10, {0, 1, 0}},
        // The cell below the peak folds along its diagonal from (0, -2) to (-2, 0): flat on one
        // side, rising to the peak on the other.
        {{-1.5f, 10, -1.5f}, {0, -1, 0}, true, 10, {0, 1, 0}},
        {{-0.5f, 10, -1}, {0, -1, 0}, true, 9.5f, glm::normalize(Vec3(-1, 1, -1))},
        {{-1, 10, -0.5f}, {0, -1, 0}, true, 9.5f, glm::normalize(Vec3(-1, 1, -1))},
        {{-0.5f, -5, -1}, {0, 1, 0}, false, 0, {}},                          // from under the ground
        {{9, 10, 0}, {0, -1, 0}, false, 0, {}},                              // beside the grid
        {{-6, 3, 0}, {1, 0, 0}, false, 0, {}},                               // over the top
        {{-6, 1, -1}, {1, 0, 0}, true, 6, glm::normalize(Vec3(-1, 1, -1))},  // into its side
        {{40, 5, 0}, {0, -1, 0}, true, 4, {0, 1, 0}},
        {{40, -5, 0}, {0, 1, 0}, true, 6, {0, -1, 0}},  // a mesh is hit from below too
        {{40, 5, 0}, {0, -1, 0}, true, 4, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = physics.raycast(c.origin, c.direction, hit);
        ASSERT_EQ(got, c.hits) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        // On an expected miss there is no distance or normal to compare.
        if (!got) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.origin.x << "," << c.origin.y;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-3f) << c.origin.x << "," << c.origin.y;
        EXPECT_EQ(hit.rigidBody, nullptr);
    }
}

TEST_F(Terrain, FollowsItsNodeAndRebuildsWhenChanged) {
    HeightfieldCollider* hf = peak(Vec3(100, 3, 0));
    // The node's scale stretches the heights and its position lifts them: 3 + 2 × 2 = 7 at the
    // peak.
    hf->node().transform().setLocalScale({1, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({100, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 7, 1e-3f);
    for (float& h : hf->heights) h = -1;
    physics.raycast({100, 20, 0}, {0, -1, 0}, hit);
    EXPECT_NEAR(hit.point.y, 7, 1e-3f) << "unchanged until told";
    // After this call the ray sees the new samples: 3 + 2 × -1 = 1. Code that edits the heights in
    // place must make the same call, or queries go on meeting the old surface.
    hf->changed();
    ASSERT_TRUE(physics.raycast({100, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    // With 24 samples for 5 × 5 the collider drops out of queries altogether instead of keeping
    // its last good shape.
    hf->heights.pop_back();  // no longer a grid
    hf->changed();
    EXPECT_FALSE(physics.raycast({100, 20, 0}, {0, -1, 0}, hit));

    MeshCollider* m = floor(0, Vec3(0, 0, 50));
    // Only the second triangle uses this index, and the ray comes down on the diagonal both
    // triangles share, yet it finds nothing: one bad index voids the whole mesh.
    m->indices.back() = 9;  // past the vertices
    EXPECT_FALSE(physics.raycast({0, 5, 50}, {0, -1, 0}, hit));
}

TEST_F(Terrain, SphereProbesTouchTheSurface) {
    peak();
    floor(1, Vec3(40, 0, 0));
    // A probe touches when the nearest surface point is closer than its radius. Above the peak at
    // 2, a centre at 2.4 is 0.4 away and touches with 0.5, while 2.6 is 0.6 away and does not. The
    // mesh at height 1 is felt from 0.3 above and 0.3 below alike; the last probe is 2 m past its
    // edge at x = 50.
    struct Case {
        Vec3 center;
        float radius;
        bool touching;
    } cases[] = {{{0, 2.4f, 0}, 0.5f, true},          {{0, 2.6f, 0}, 0.5f, false},
                 {{-3.5f, 0.3f, -3.5f}, 0.35f, true}, {{-3.5f, 0.4f, -3.5f}, 0.35f, false},
                 {{40, 1.3f, 5}, 0.35f, true},        {{40, 0.7f, 5}, 0.35f, true},
                 {{40, 1.5f, 5}, 0.35f, false},       {{52, 1, 0}, 0.5f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(physics.checkSphere(c.center, c.radius), c.touching) << c.center.x << "," << c.center.y;
}

TEST_F(Terrain, SpheresRestOnEachAndContactsNameTheGroundAndItsMaterial) {
    auto grass = std::make_shared<PhysicsMaterial>();
    grass->staticFriction = grass->dynamicFriction = 0.9f;
    HeightfieldCollider* hf = peak();
    hf->material = grass;
    MeshCollider* mesh = floor(1, Vec3(40, 0, 0));
    mesh->material = grass;
    // The resting height is the ground plus the ball's radius of 0.5. The first ball comes down at
    // (-3, -3), on the flat part of the field, so that it has no slope to roll down.
    struct Case {
        Collider* ground;
        Vec3 drop;
        float restY;
    } cases[] = {{hf, {-3, 4, -3}, 0.5f}, {mesh, {40, 3, 0}, 1.5f}};
    for (const Case& c : cases) {
        Node* ball = sphere(c.drop, 0.5f);
        auto* hook = ball->addComponent<StepHook>();
        steps(100);
        EXPECT_NEAR(ball->transform().position().y, c.restY, 0.02f) << c.ground->node().name();
        EXPECT_LT(glm::length(body(ball).velocity()), 0.05f);
        ASSERT_FALSE(hook->contacts.empty()) << c.ground->node().name();
        // The first contact is the landing; later ones come from a ball that has already slowed.
        // The shorter fall is 1.5 m, and the speed after it, the root of 2 × gravity × 1.5, passes
        // 3 for a gravity above 3 m/s².
        const Contact& first = hook->contacts.front();
        EXPECT_EQ(first.otherCollider, c.ground);
        EXPECT_EQ(first.otherCollider->material, grass);
        EXPECT_GT(first.relativeSpeed, 3);
        EXPECT_GT(first.normal[1], 0.99f);
        world.destroy(ball);
        steps(1);
    }
}

TEST_F(Terrain, IsNoPartOfABodyAbove) {
    // The mesh hangs 5 m under a falling body as a child node. It must neither become part of the
    // body's shape nor hold it up, and still move down with it.
    Node* carrier = box({0, 10, 0}, Vec3(1), 1);
    Node* part = carrier->createChild("Underside");
    auto* m = part->addComponent<MeshCollider>();
    m->vertices = {{-5, -5, -5}, {-5, -5, 5}, {5, -5, 5}};
    m->indices = {0, 1, 2};
    steps(25);
    EXPECT_LT(carrier->transform().position().y, 9) << "the body falls";
    RaycastHit hit;
    // At x = -4 the ray passes beside the carrier's box and goes through the triangle, which
    // covers the half of its square where z is at least x.
    ASSERT_TRUE(physics.raycast({-4, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, m);
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_NEAR(hit.point.y, carrier->transform().position().y - 5, 0.2f) << "a static part that follows its node";
}

}  // namespace
}  // namespace dl::test
