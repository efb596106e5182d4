// What the rear wheel leaves: dust on dirt and none on asphalt, marks on hard ground under
// braking and none on dirt, a puff on a hard landing and none on a soft one, and pools that stay
// within their sizes over a long ride.
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Particles.h"
#include "ride/GroundSurface.h"
#include "ride/WheelEffects.h"
#include "support/RideFixture.h"

namespace dl {
namespace {

// The SMX on a wide slab of one surface, a GroundSurfaces saying what it is.
struct Ground : test::Ride {
    WheelEffects* fx = nullptr;
    explicit Ground(Surface kind, float dropFrom = 0) : test::Ride("SMX", false) {
        auto slab = Node::create("Slab");
        slab->transform().setPosition({0, -0.5f, 0});
        auto* box = slab->addComponent<BoxCollider>();
        box->size = {600, 1, 600};
        box->material = std::make_shared<PhysicsMaterial>();
        auto* surfaces = slab->addComponent<GroundSurfaces>();
        surfaces->byMaterial.push_back({box->material.get(), {kind, {0.6f, 0.45f, 0.3f, 1}}});
        world.addRoot(std::move(slab));
        if (dropFrom > 0) root().setPosition({0, dropFrom, 0});
        fx = mc->getComponent<WheelEffects>();
    }
    int marks() const { return fx->skids->visible(); }
};

struct WheelRun {
    Surface surface;
    bool brake;
    bool dust, marks;
};

class WheelOn : public ::testing::TestWithParam<WheelRun> {};

TEST_P(WheelOn, DustOnDirtAndMarksOnHardGroundUnderBraking) {
    const WheelRun r = GetParam();
    Ground g(r.surface);
    ASSERT_NE(g.fx, nullptr) << "every vehicle built carries its wheel effects";
    g.press(g.mc->forward);
    int mostDust = 0;
    for (int i = 0; i < 150; ++i) {
        g.ride(0.02f);
        mostDust = std::max(mostDust, g.fx->dust->alive());
    }
    EXPECT_EQ(g.fx->rearSurface.kind, r.surface);
    EXPECT_TRUE(g.fx->rearGrounded);
    EXPECT_EQ(mostDust > 10, r.dust) << "most dust in flight " << mostDust;
    if (r.brake) {
        g.release(g.mc->forward);
        g.press(g.mc->backward);
        g.ride(1.0f);
    }
    EXPECT_EQ(g.marks() > 3, r.marks) << g.marks() << " marks";
    EXPECT_EQ(g.fx->landings, 0) << "riding off the spawn is no landing";
}

INSTANTIATE_TEST_SUITE_P(Surfaces, WheelOn,
                         ::testing::Values(WheelRun{Surface::Dirt, false, true, false},
                                           WheelRun{Surface::Dirt, true, true, false},
                                           WheelRun{Surface::Hard, false, false, false},
                                           WheelRun{Surface::Hard, true, false, true},
                                           WheelRun{Surface::Soft, true, false, false}));

TEST(WheelEffects, AHardLandingRaisesAPuffAndASoftOneDoesNot) {
    for (const float height : {0.3f, 4.0f}) {
        Ground g(Surface::Hard, height);
        g.ride(2.5f);
        EXPECT_EQ(g.fx->landings, height > 1 ? 1 : 0) << "dropped from " << height << " m";
    }
}

TEST(WheelEffects, PoolsStayWithinTheirSizesOverALongRide) {
    // Circling on dirt, braking into slides now and then, for a minute of riding: every pool
    // keeps the size it started with and never holds more than that.
    Ground g(Surface::Dirt);
    g.ride(0.02f);
    const int dust = g.fx->dust->capacity(), marks = g.fx->skids->capacity();
    g.press(g.mc->forward);
    g.press(g.mc->right);
    for (int s = 0; s < 60; ++s) {
        g.ride(1.0f);
        ASSERT_LE(g.fx->dust->alive(), dust);
        ASSERT_LE(g.fx->particles(), g.fx->dust->capacity() + g.fx->spray->capacity() + g.fx->puffs->capacity());
    }
    EXPECT_EQ(g.fx->dust->capacity(), dust);
    EXPECT_EQ(g.fx->skids->capacity(), marks);
    EXPECT_GT(g.fx->dust->alive(), dust / 4) << "a long ride on dirt keeps the pool busy";
}

TEST(EffectPools, ReuseTheirSlotsAndEmptyAsTheyAge) {
    World world;
    Node* n = world.createRoot("Pools");
    auto* p = n->addComponent<Particles>();
    p->reserve(50);
    auto* s = n->addComponent<SkidMarks>();
    s->reserve(64);
    s->fadeAfter = 1;
    s->fadeTime = 1;
    for (int i = 0; i < 1000; ++i) p->emit({0, 0, float(i)}, {0, 1, 0}, 0.2f, 0, 1, {1, 1, 1, 1});
    for (int i = 0; i < 500; ++i) s->add({0, 0, float(i)}, {0, 0, float(i) + 0.3f}, {0, 1, 0}, 0.1f, 1);
    EXPECT_EQ(p->alive(), 50);
    EXPECT_EQ(s->visible(), 64);
    EXPECT_EQ(p->slots().back().position.z, 999) << "the newest took the oldest slots";
    for (int f = 0; f < 30; ++f) world.advanceFrame(0.05f);
    EXPECT_EQ(p->alive(), 0);
    EXPECT_EQ(s->visible(), 64) << "marks stay whole for fadeAfter";
    EXPECT_GT(s->fadeAt(1.5f), 0);
    EXPECT_LT(s->fadeAt(1.5f), 1);
    for (int f = 0; f < 40; ++f) world.advanceFrame(0.05f);
    EXPECT_EQ(s->visible(), 0);
    EXPECT_EQ(p->capacity(), 50);
    EXPECT_EQ(s->capacity(), 64);
}

}  // namespace
}  // namespace dl
