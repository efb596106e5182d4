// The nine maps: each builds from its file, gives the start area ground, holds vehicles still at
// the origin and keeps a rider on full throttle in the world; bad map files are refused clearly.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "RideWatch.h"
#include "content/GameSetup.h"
#include "content/maps/MapBuilder.h"
#include "content/maps/MapCatalogue.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/widgets/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

TEST(MapCatalogue, NumbersOneToNineEachWithItsOwnFieldFileAndName) {
    std::set<std::string> files, names, fields;
    for (int n = 1; n <= 9; ++n) {
        const MapEntry* m = findMap(n);
        ASSERT_NE(m, nullptr) << n;
        files.insert(std::string(m->file));
        names.insert(std::string(m->name));
        fields.insert(std::string(m->templateName));
        EXPECT_EQ(mapTemplate(n).name, m->templateName);
    }
    EXPECT_EQ(files.size(), 9u);
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(fields.size(), 9u);
    for (int n : {0, 10, -1}) {
        EXPECT_EQ(findMap(n), nullptr) << n;
        EXPECT_FALSE(mapTemplate(n)) << n;
    }
}

TEST(MapBuilder, RefusesBadMapsNamingTheField) {
    const std::string ok = R"("materials": {"g": {"color": [0.3, 0.5, 0.2]}},
        "terrain": {"min": [-20, -20], "max": [20, 20], "material": "g"},
        "boundary": {"material": "g"}, "sky": {"color": [0.5, 0.7, 0.9]})";
    struct Case {
        std::string text, error;
    } cases[] = {
        {"{" + ok + "}", ""},
        {"{" + ok + R"(, "pieces": [{"kind": "loop", "at": [0, 20], "width": 4, "material": "g"}]})",
         "pieces[0].kind: unknown piece \"loop\""},
        {"{" + ok + R"(, "props": [{"kind": "box", "at": [1, 2], "material": "chrome"}]})",
         "props[0].material: no material \"chrome\""},
        {"{" + ok + R"(, "water": {"material": "g"}})", "water.height: missing"},
        {R"({"materials": {"g": {"color": [0.3, 0.5]}}})", "materials.g.color: must be a list of 3 or 4 numbers"},
        {R"({"materials": {"g": {"color": [1, 1, 1]}}, "terrain": {"min": [5, 5], "max": [60, 60], "material": "g"}})",
         "terrain.min: the terrain must cover the start area"},
        {"{" + ok + R"(, "fog": 3})", ".fog: unknown field"},
    };
    for (const Case& c : cases) {
        DataValue root;
        std::string error;
        ASSERT_TRUE(parseData(c.text, root, error)) << error;
        try {
            EXPECT_NE(buildMapFrom(root, "m"), nullptr);
            EXPECT_EQ(c.error, "") << "built: " << c.text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_NE(c.error, "") << e.what();
        }
    }
    std::string error;
    EXPECT_EQ(buildMap("/nonexistent/map.json", "m", error), nullptr);
    EXPECT_EQ(error.rfind("/nonexistent/map.json: ", 0), 0u) << error;
}

class EveryMap : public ::testing::TestWithParam<int> {
protected:
    World world;
    Node* map = nullptr;

    void SetUp() override {
        setupGameWorld(world);
        RideWatch::install(world);
        log::Capture log;
        const Template t = mapTemplate(GetParam());
        ASSERT_TRUE(t);
        auto built = t.build(world);
        ASSERT_NE(built, nullptr) << log.text();
        EXPECT_EQ(log.lines(), 0) << log.text();
        map = world.addRoot(std::move(built));
    }
    bool hasSea() const { return map->findChild("Water") != nullptr; }
    MotoController* ride(const char* kind, float heading) {
        Node* v = world.instantiate(vehicleTemplate(kind), vec3::zero, quatFromEuler(0, heading, 0));
        return v ? v->getComponent<MotoController>() : nullptr;
    }
    void clearVehicles() {
        for (MotoController* mc : world.findObjectsOfType<MotoController>()) world.destroy(&mc->node());
        world.advanceFrame(0.02f);
    }
};

TEST_P(EveryMap, BuildsWithGroundUnderTheStartAreaInFewDraws) {
    EXPECT_EQ(map->name(), mapTemplate(GetParam()).name);
    PhysicsWorld& physics = *PhysicsWorld::of(world);
    // Online players spawn anywhere in x -10..10, z -8..8; every map keeps that ground flat.
    for (float x = -10; x <= 10; x += 2.5f)
        for (float z = -8; z <= 8; z += 2) {
            RaycastHit hit;
            ASSERT_TRUE(physics.raycast({x, 30, z}, {0, -1, 0}, hit)) << x << "," << z;
            EXPECT_NEAR(hit.point.y, 0, 0.3f) << x << "," << z;
        }
    // Merged per material: a handful of draws, however much the map holds.
    EXPECT_LE(map->getComponentsInChildren<MeshRenderer>().size(), 16u);
}

TEST_P(EveryMap, VehiclesAtTheOriginRestOnTheGround) {
    for (const char* kind : {"SMX", "QUAD", "KART"}) {
        MotoController* mc = ride(kind, 0);
        ASSERT_NE(mc, nullptr) << kind;
        for (int i = 0; i < 100; ++i) world.advanceFrame(0.02f);
        EXPECT_EQ(RideWatch::of(world)->crashes(), 0) << kind;
        EXPECT_NEAR(mc->transform().position().y, 0, 0.6f) << kind;
        EXPECT_LT(glm::length(mc->rb->velocity()), 0.3f) << kind;
        clearVehicles();
    }
}

TEST_P(EveryMap, FullThrottleInAnyDirectionStaysInTheWorld) {
    for (int d = 0; d < 8; ++d) {
        MotoController* mc = ride("SMX", 45.0f * float(d));
        ASSERT_NE(mc, nullptr);
        ui::pointerDown(mc->forward->node());
        float lowest = 1e9f;
        for (int i = 0; i < 60 * 50; ++i) {
            world.advanceFrame(0.02f);
            lowest = std::min(lowest, mc->transform().position().y);
        }
        if (!hasSea()) {
            EXPECT_GT(lowest, -10) << "heading " << 45 * d;
        }
        clearVehicles();
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, EveryMap, ::testing::Range(1, 10), [](const auto& info) {
    return std::string(mapCatalogue()[std::size_t(info.param - 1)].templateName);
});

}  // namespace
}  // namespace dl
