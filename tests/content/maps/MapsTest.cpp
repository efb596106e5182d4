// The nine maps: each builds from its file, gives the start area ground, holds vehicles still at
// the origin, lands a rider on held throttle out of the start and keeps one on full throttle in
// the world; the tracks are closed circuits with gates that know the pieces on their lanes; bad
// map files are refused clearly.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/widgets/Widget.h"
#include "ride/Circuit.h"
#include "ride/GroundSurface.h"
#include "ride/Water.h"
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
    // A whole map with a circuit of these corners round its terrain.
    const auto loop = [](const std::string& corners, const std::string& more = "") {
        std::string map = R"({"materials": {"g": {"color": [0.3, 0.5, 0.2]}},
            "terrain": {"min": [-20, -20], "max": [20, 20], "material": "g", "tracks": [{"line": )";
        map.append(corners).append(more);
        map.append(R"(}]}, "boundary": {"material": "g"}, "sky": {"color": [0.5, 0.7, 0.9]}})");
        return map;
    };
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
        {loop(R"([[0, 0], [0, 15, 3], [10, 15, 3], [10, -15, 3], [0, -15, 3]])"), ""},
        {loop(R"([[2, 0], [0, 15, 3], [10, 15, 3], [0, -15, 3]])"),
         "terrain.tracks[0].line[0]: the line starts at the origin"},
        {loop(R"([[0, 0], [5, 15, 3], [10, 15, 3], [0, -15, 3]])"),
         "terrain.tracks[0].line: the line runs along +z through the origin"},
        {loop(R"([[0, 0], [0, 15, 9], [10, 15, 9], [10, -15, 3], [0, -15, 3]])"),
         "terrain.tracks[0].line[2]: the turns at either end of the straight from corner 1 need 18 m of it"},
        {loop(R"([[0, 0], [0, 15, 3], [10, 15, 3], [10, -15, 3], [0, -15, 3]])", R"(, "gates": [1, 40, 30])"),
         "terrain.tracks[0].gates[2]: each checkpoint lies at least 10 m beyond the gate before it"},
        {loop(R"([[0, 0], [0, 15, 3], [10, 15, 3], [10, -15, 3], [0, -15, 3]])", R"(, "gates": [1, 40])"),
         "terrain.tracks[0].gates: must list the start/finish line and at least two checkpoints"},
        {"{" + ok + R"(, "pieces": [{"kind": "table", "along": 20, "material": "g"}]})",
         "pieces[0].along: the terrain has no tracks"},
        {R"({"materials": {"g": {"color": [0.3, 0.5, 0.2]}},
             "terrain": {"min": [-20, -20], "max": [20, 20], "material": "g"}, "boundary": {"material": "g"},
             "sky": {"color": [0.5, 0.7, 0.9], "sun": [0, 30]}})",
         "sky.sun: the sun's height must be 2 to 90 degrees"},
        {R"({"materials": {"g": {"color": [0.3, 0.5, 0.2]}},
             "terrain": {"min": [-20, -20], "max": [20, 20], "material": "g"}, "boundary": {"material": "g"},
             "sky": {"color": [0.5, 0.7, 0.9], "sunColor": [1, 0.9, 0.8]}})",
         "sky.sun: needed with sunColor and sunIntensity"},
        {R"({"materials": {"g": {"color": [0.3, 0.5, 0.2]}},
             "terrain": {"min": [-20, -20], "max": [20, 20], "material": "g"}, "boundary": {"material": "g"},
             "sky": {"color": [0.5, 0.7, 0.9], "sun": [40, 0], "ambient": [0.6, 0.7, 0.8]}})",
         "sky.ambient: must be a list of 6 numbers"},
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

TEST(MapBuilder, TellsTheCircuitWhatLiesOnItsLane) {
    // Pieces laid along the line reach the circuit with their lips and gaps, so a rider can plan
    // for them; one set down "at" a point is no part of the lane.
    const std::string text = R"({"materials": {"g": {"color": [0.3, 0.5, 0.2]}},
        "terrain": {"min": [-30, -30], "max": [70, 150], "material": "g", "tracks": [{
            "line": [[0, 0], [0, 120, 8], [40, 120, 8], [40, -15, 8], [0, -15, 8]], "gates": [1, 60, 200]}]},
        "pieces": [
            {"kind": "whoops", "along": 10, "count": 3, "length": 2, "height": 0.4, "material": "g"},
            {"kind": "table", "along": 25, "up": 8, "top": 4, "down": 10, "height": 0.6, "material": "g"},
            {"kind": "double", "along": 50, "up": 6, "gap": 9, "down": 10, "height": 1.1, "material": "g"},
            {"kind": "stepup", "along": 80, "up": 6, "top": 10, "down": 10, "height": 1.0, "material": "g"},
            {"kind": "kicker", "at": [30, 50], "width": 4, "material": "g"}],
        "boundary": {"material": "g"}, "sky": {"color": [0.5, 0.7, 0.9]}})";
    DataValue root;
    std::string error;
    ASSERT_TRUE(parseData(text, root, error)) << error;
    const auto map = buildMapFrom(root, "m");
    const Circuit* circuit = map->getComponent<Circuit>();
    ASSERT_NE(circuit, nullptr);
    using P = Circuit::Piece;
    struct Want {
        P::Kind kind;
        float from, to, lip, lipHeight, gap, landingHeight;
    } const want[] = {
        {P::Whoops, 10, 22, 12, 0.4f, 4, 0.4f},  // from crest to crest
        {P::Jump, 25, 47, 33, 0.6f, 0, 0},
        {P::Jump, 50, 75.5f, 56, 1.1f, 9, 1.1f},
        {P::Jump, 80, 110, 86, 0.6f, 4, 1.0f},  // up onto a top higher than its lip
    };
    ASSERT_EQ(circuit->pieces.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const P& got = circuit->pieces[i];
        const Want& w = want[i];
        EXPECT_EQ(got.kind, w.kind) << i;
        EXPECT_NEAR(got.from, w.from, 1e-3f) << i;
        EXPECT_NEAR(got.to, w.to, 1e-3f) << i;
        EXPECT_NEAR(got.lip, w.lip, 1e-3f) << i;
        EXPECT_NEAR(got.lipHeight, w.lipHeight, 1e-3f) << i;
        EXPECT_NEAR(got.gap, w.gap, 1e-3f) << i;
        EXPECT_NEAR(got.landingHeight, w.landingHeight, 1e-3f) << i;
    }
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

// Each map lights itself (sun above the horizon, its own ambient), and its start is made of what
// the wheels should show there: earth on the circuits and the island's sand, hard ground in the
// city and on the port's quay.
TEST_P(EveryMap, HasItsOwnSunAndSaysWhatItsStartIsMadeOf) {
    const auto* sky = map->getComponent<Sky>();
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->hasSun);
    EXPECT_TRUE(sky->hasAmbient);
    EXPECT_LT(sky->sunDirection.y, -0.03f) << "the light comes from above the horizon";
    EXPECT_GT(sky->horizon.w, 0) << "its own fog colour";
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::of(world)->raycast({0, 30, 3}, {0, -1, 0}, hit));
    const Surface start = surfaceIn(world, hit.collider, hit.point).kind;
    const int n = GetParam();
    if (n != 4) {
        EXPECT_EQ(start, n == 2 || n == 3 ? Surface::Hard : Surface::Dirt) << "map " << n;
    }
}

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

// Nose down (positive) or up from level, and the heading turned from +z, in degrees.
struct Bearing {
    float nose = 0, heading = 0;
};
Bearing bearingOf(const Transform& t) {
    const Vec3 f = t.forward();
    return {std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * kRad2Deg, std::atan2(f.x, f.z) * kRad2Deg};
}

TEST_P(EveryMap, HeldThrottleFromTheStartLandsEveryJumpStraight) {
    // Ten seconds of throttle from the start and nothing else, as a new rider might: every jump
    // on the way lands with the nose within 45 degrees of level and the heading within 20 of the
    // start's, and the ride goes on.
    for (const char* kind : {"SMX", "TRAIL", "QUAD"}) {
        MotoController* mc = ride(kind, 0);
        ASSERT_NE(mc, nullptr) << kind;
        ui::pointerDown(mc->forward->node());
        float nose = 0, heading = 0;
        for (int i = 0; i < 600; ++i) {
            world.advanceFrame(1.0f / 60);
            const Bearing b = bearingOf(mc->transform());
            nose = std::max(nose, std::abs(b.nose));
            heading = std::max(heading, std::abs(b.heading));
        }
        EXPECT_LT(nose, 45) << kind;
        EXPECT_LT(heading, 20) << kind;
        EXPECT_EQ(RideWatch::of(world)->crashes(), 0) << kind;
        EXPECT_GT(mc->transform().position().z, 100) << kind << " rode on";
        clearVehicles();
    }
}

TEST_P(EveryMap, TracksAreClosedCircuitsWithTheirGatesTheOpenMapsHaveNone) {
    const MapEntry& entry = *findMap(GetParam());
    const Circuit* circuit = map->getComponent<Circuit>();
    // The maps ridden online are the open ones.
    ASSERT_EQ(circuit == nullptr, entry.online) << entry.name;
    if (!circuit) return;
    const CentreLine& line = circuit->line;
    EXPECT_GT(line.length(), 600) << entry.name;
    EXPECT_LT(glm::length(Vec2(line.pointAt(0).x, line.pointAt(0).z)), 0.01f);
    EXPECT_GT(line.directionAt(0).z, 0.999f) << "the start faces along the line";
    ASSERT_GE(circuit->gates.size(), 3u);
    EXPECT_LE(circuit->gates.front(), 8) << "the start/finish line is in the start area";
    for (std::size_t g = 1; g < circuit->gates.size(); ++g) EXPECT_GT(circuit->gates[g], circuit->gates[g - 1] + 10);
    // The lane round the whole loop is ground a vehicle stands on, level across.
    PhysicsWorld& physics = *PhysicsWorld::of(world);
    for (float s = 0; s < line.length(); s += 25) {
        const Vec3 p = line.pointAt(s), d = line.directionAt(s), across{d.z, 0, -d.x};
        for (float o : {-3.0f, 0.0f, 3.0f}) {
            RaycastHit hit;
            ASSERT_TRUE(physics.raycast(p + across * o + Vec3(0, 30, 0), -vec3::up, hit)) << s;
            EXPECT_GT(hit.point.y, p.y - 0.2f) << entry.name << " at " << s;
        }
    }
}

TEST_P(EveryMap, TheStartFacesDryLand) {
    // Two hundred metres ahead of the start stand clear of any water, so a first ride begins on land.
    const Water* water = map->getComponentInChildren<Water>();
    if (!water) return;
    PhysicsWorld& physics = *PhysicsWorld::of(world);
    for (float z = 0; z <= 200; z += 5) {
        RaycastHit hit;
        ASSERT_TRUE(physics.raycast({0, 40, z}, -vec3::up, hit)) << z;
        EXPECT_LE(water->depthAt(hit.point), 0) << "water " << water->depthAt(hit.point) << " m deep at z = " << z;
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, EveryMap, ::testing::Range(1, 10), [](const auto& info) {
    return std::string(mapCatalogue()[std::size_t(info.param - 1)].templateName);
});

}  // namespace
}  // namespace dl
