// The players' vehicles in the online ride: where the spawner puts the local player's, the
// respawn buttons, the player count, and three real clients in the real "Online" scene, each
// seeing the other two riders' vehicles dressed as they chose and following them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "OnlineFixture.h"
#include "OnlineRideFixture.h"
#include "content/maps/Maps.h"
#include "content/online/OnlineVehicles.h"
#include "content/vehicle/VehicleTemplates.h"
#include "online/SpawnPlayers.h"
#include "online/onlinehelmet.h"
#include "online/respawnonline.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSynth.h"
#include "platform/physics/RigidBody.h"
#include "rider/MotoCamera.h"
#include "support/Sanitizers.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MobileController.h"
#include "vehicle/MotoController.h"
#include "vehicle/motostatusonline.h"

namespace dl::test {
namespace {

namespace keys = profile::keys;

// A room that records what the spawner asks for.
struct RecordingRoom : ScriptedRoom {
    struct Ask {
        std::string templateName;
        Vec3 position;
        Quat rotation;
        std::uint8_t group;
        std::size_t dataBytes;
    };
    std::vector<Ask> asked;
    net::ObjectId instantiate(std::string_view name, const Vec3& p, const Quat& r, std::uint8_t group,
                              std::span<const std::uint8_t> data) override {
        asked.push_back({std::string(name), p, r, group, data.size()});
        return 1;
    }
};

struct Spawn {
    World world;
    RecordingRoom* room = world.ownService(std::make_unique<RecordingRoom>());
    explicit Spawn(unsigned seed = Random::kDefaultSeed, const char* numbie = nullptr) {
        world.setService<net::RoomService>(room);
        world.random().seed(seed);
        if (numbie) keys::numbie.set(world.profile(), numbie);
        // Laid out detached, as a scene is, so the spawner wakes with its templates set.
        auto scene = Node::create("Online");
        addPlayerSpawner(world, *scene);
        world.addRoot(std::move(scene));
    }
};

TEST(Spawner, AStoredKindIsAskedForByItsTemplateNameAndAnUnknownOneForNothing) {
    struct Case {
        const char* numbie;  // null: never stored
        const char* asked;   // null: nothing
    };
    const Case cases[] = {{nullptr, "SMX"},     {"PIT BIKE", "PIT BIKE"}, {"KART", "KART"},
                          {"MXE-06", "MXE-06"}, {"pit bike", nullptr},    {"", nullptr},
                          {"SMX ", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbie ? c.numbie : "(none)");
        Spawn s(Random::kDefaultSeed, c.numbie);
        if (!c.asked) {
            EXPECT_TRUE(s.room->asked.empty());
            continue;
        }
        ASSERT_EQ(s.room->asked.size(), 1u);
        const auto& a = s.room->asked.front();
        EXPECT_EQ(a.templateName, c.asked);
        EXPECT_EQ(a.rotation, identityQuat());
        EXPECT_EQ(a.group, 0);
        EXPECT_EQ(a.dataBytes, 0u);
    }
}

TEST(Spawner, EverySpawnIsOnTheGroundInsideTheAreaDrawnXThenZ) {
    for (unsigned seed : {1u, 2u, 7u, 99u, 12345u, 65536u, 123456789u, 4294967295u}) {
        Spawn s(seed);
        ASSERT_EQ(s.room->asked.size(), 1u) << seed;
        const Vec3 p = s.room->asked.front().position;
        Random same(seed);
        const float x = same.range(-10.0f, 10.0f);
        EXPECT_EQ(p, Vec3(x, 0, same.range(-8.0f, 8.0f))) << seed;
        EXPECT_LE(std::abs(p.x), 10.0f);
        EXPECT_LE(std::abs(p.z), 8.0f);
    }
}

// The local player's own copy, as the room's service hands it back, on a flat ground.
struct OwnCopy : ::testing::Test {
    World world;
    ScriptedRoom* room = nullptr;
    Node* vehicle = nullptr;
    void SetUp() override {
        setupGameWorld(world);
        room = world.ownService(std::make_unique<ScriptedRoom>());
        world.setService<net::RoomService>(room);
        room->setLocalActor(1);
        world.addRoot(buildFlatGround(world));
        net::NetObject o;
        o.id = net::kObjectsPerActor + 1;
        o.owner = 1;
        o.templateName = "SMX";
        o.position = {6, 0, -4};
        o.isMine = true;
        vehicle = placeNetworkedVehicle(world, *room, o, networkedVehicleTemplate(*findVehicleKind("SMX")));
        ASSERT_NE(vehicle, nullptr);
    }
    void ride(int frames) {
        auto* mc = vehicle->getComponent<MotoController>();
        ui::pointerDown(mc->forward->node());
        for (int f = 0; f < frames; ++f) world.advanceFrame(1.0f / 60);
        ui::pointerUp(mc->forward->node());
    }
};

TEST_F(OwnCopy, EachRespawnButtonPutsTheVehicleBackAtRest) {
    struct Case {
        const char* button;
        Vec3 at;
    };
    for (const Case& c : {Case{"Respwgen", {0, 0, 0}}, Case{"Respw", {6, 0, -4}}}) {
        SCOPED_TRACE(c.button);
        ride(120);
        ASSERT_GT(glm::length(vehicle->transform().position() - c.at), 2.0f);
        Node* hud = world.find("RideHud");
        ASSERT_NE(hud, nullptr);
        Node* crashPanel = hud->findChild("CrashPanel");
        ASSERT_NE(crashPanel, nullptr);
        crashPanel->setActive(true);
        tap(world, c.button);
        // The tap's frame has stepped physics once since the move.
        EXPECT_LT(glm::length(vehicle->transform().position() - c.at), 0.1f);
        EXPECT_FALSE(crashPanel->activeSelf());
        ride(30);
        auto* respawn = vehicle->getComponentInChildren<respawnonline>();
        if (std::string_view(c.button) == "Respw") respawn->Respw();
        else respawn->Respwgen();
        auto* rb = vehicle->getComponent<RigidBody>();
        EXPECT_EQ(vehicle->transform().position(), c.at);
        EXPECT_EQ(vehicle->transform().rotation(), identityQuat());
        EXPECT_EQ(rb->velocity(), vec3::zero);
        EXPECT_EQ(rb->angularVelocity(), vec3::zero);
    }
}

using OnlineVehicles = OnlineFixture;

TEST_F(OnlineVehicles, APlayerAloneInARoomReadsPlayersOne) {
    Game& g = inLobby();
    ASSERT_TRUE(enter(g, "solo", "create"));
    pumpFor(100);
    Node* label = g.world.find("txtpr");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<Text>()->text, "Players: 1");
}

TEST_F(OnlineVehicles, ARiderWhoLeavesThroughTheMenuAndJoinsAgainSeesTheOneWhoStayed) {
    Game& stays = inLobby();
    Game& rejoins = inLobby();
    auto copies = [](Game& g) {
        auto* v = g.world.findObjectOfType<RoomVehicles>();
        return v ? v->copies().size() : 0u;
    };
    ASSERT_TRUE(enter(stays, "track", "create"));
    ASSERT_TRUE(enter(rejoins, "track"));
    ASSERT_TRUE(pumpUntil([&] { return copies(stays) == 2 && copies(rejoins) == 2; }));

    // Exit, leave: "Menu", where the client is disconnected before the leave is confirmed.
    tap(rejoins.world, "exit");
    tap(rejoins.world, "leave");
    ASSERT_TRUE(pumpUntil([&] { return rejoins.scene() == "Menu" && stays.players() == 1; }));
    EXPECT_EQ(rejoins.rooms().state(), net::ConnectionState::Disconnected);
    // Play again: the lobby holds nothing of the old room.
    rejoins.world.loadScene("Loading");
    ASSERT_TRUE(pumpUntil([&] { return rejoins.scene() == "Rooms" && rejoins.rooms().inLobby(); }));
    EXPECT_EQ(rejoins.rooms().room().name, "");
    EXPECT_EQ(rejoins.players(), 0);
    ASSERT_TRUE(enter(rejoins, "track"));
    ASSERT_TRUE(pumpUntil([&] { return copies(rejoins) == 2 && copies(stays) == 2; }));
    EXPECT_EQ(rejoins.players(), 2);
    EXPECT_EQ(stays.players(), 2);
}

struct Player {
    const char* kind;
    int goggles;
};
const Player kPlayers[] = {{"SMX", 1}, {"QUAD", 2}, {"KART", 0}};

class ThreeRiders : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        for (const Player& p : kPlayers) {
            Game& g = inLobby();
            // Each game its own draws, so the three spawn apart.
            g.world.random().seed(static_cast<unsigned>(riders.size()) + 1);
            keys::numbie.set(g.world.profile(), p.kind);
            keys::mapacode.set(g.world.profile(), 1);  // the island: ground round the spawn area
            g.rooms().setLocalProperties(recordOf([&](ProfileStore& s) { keys::hnumcolgss.set(s, p.goggles); }));
            riders.push_back(&g);
        }
        ASSERT_TRUE(enter(*riders[0], "track", "create"));
        ASSERT_TRUE(enter(*riders[1], "track"));
        ASSERT_TRUE(enter(*riders[2], "track"));
        ASSERT_TRUE(pumpUntil([&] { return everyoneHas(3); }));
    }
    static RoomVehicles& copiesOf(Game& g) { return *g.world.findObjectOfType<RoomVehicles>(); }
    bool everyoneHas(std::size_t n) {
        for (Game* g : riders)
            if (copiesOf(*g).copies().size() != n) return false;
        return true;
    }
    // Rider i's own vehicle on its own client.
    Node* own(std::size_t i) {
        for (const auto& [id, copy] : copiesOf(*riders[i]).copies())
            if (riders[i]->rooms().isMine(id)) return copy.get();
        return nullptr;
    }
    net::ObjectId idOf(std::size_t i) { return own(i)->getComponent<NetIdentity>()->id(); }
    // Frames as long as the real time they take, as the game runs them: the streams keep the
    // real clock, so the copies' glide and their owners' rides share one time.
    template <class F>
    void rideFor(int ms, F eachFrame) {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        auto last = Clock::now();
        while (Clock::now() < until) {
            serve();
            const auto now = Clock::now();
            const float dt = std::max(std::chrono::duration<float>(now - last).count(), 0.001f);
            slowestLoop = std::max(slowestLoop, now - last);
            last = now;
            for (Game* g : riders) g->world.advanceFrame(dt);
            eachFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::vector<Game*> riders;
    // The longest turn of the loop: a state waits up to four of them (the owner's write and send,
    // the server's relay, the viewer's read) before the viewer's World shows it, a delay of this
    // test's one thread, not of the game.
    std::chrono::steady_clock::duration slowestLoop{};
};

TEST_F(ThreeRiders, EachSeesTheOtherTwoAsTheyChoseAndFollowingThem) {
    for (std::size_t viewer = 0; viewer < riders.size(); ++viewer) {
        World& w = riders[viewer]->world;
        // One camera that follows, one set of controls, both on the viewer's own vehicle.
        const auto cameras = w.findObjectsOfType<MotoCamera>();
        ASSERT_EQ(cameras.size(), 1u);
        EXPECT_EQ(cameras.front()->target.get(), own(viewer));
        const auto controllers = w.findObjectsOfType<MobileController>();
        ASSERT_EQ(controllers.size(), 1u);
        EXPECT_EQ(controllers.front()->node().parent(), own(viewer));
        for (std::size_t owner = 0; owner < riders.size(); ++owner) {
            SCOPED_TRACE(testing::Message() << "rider " << viewer << " watching rider " << owner);
            Node* copy = copiesOf(*riders[viewer]).copyOf(idOf(owner));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->name(), kPlayers[owner].kind);
            auto* helmet = copy->getComponentInChildren<onlinehelmet>();
            ASSERT_NE(helmet, nullptr);
            const Vec4 goggles[] = {helmet->glasscol1, helmet->glasscol2, helmet->glasscol3};
            EXPECT_EQ(helmet->glass->color(), goggles[kPlayers[owner].goggles]);
            EXPECT_EQ(copy->getComponent<RigidBody>()->isKinematic(), viewer != owner);
            auto* status = copy->getComponent<motostatusonline>();
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->localPlayers(), viewer == owner);
            Node* label = copy->findChild("label");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->activeSelf(), viewer != owner);
            if (viewer == owner) continue;
            const net::Player* who = riders[viewer]->rooms().player(net::ownerOf(idOf(owner)));
            ASSERT_NE(who, nullptr);
            EXPECT_EQ(label->getComponent<Text>()->text, who->nickname);
            // Another player's vehicle makes no sound here: only the owner hears their engine.
            for (AudioSource* a : copy->getComponentsInChildren<AudioSource>(true))
                EXPECT_FALSE(a->isActiveAndEnabled());
            for (EngineSynth* e : copy->getComponentsInChildren<EngineSynth>(true))
                EXPECT_FALSE(e->isActiveAndEnabled());
        }
    }

    // Every owner rides off; each copy of theirs stays within half a metre of the path its owner
    // rode in the last half second of real time, the clock the streams run on. Under the thread
    // sanitizer the owners' physics falls behind that clock; the other runs hold this.
    if (test::kThreadSanitizer) GTEST_SKIP() << "following in real time is not measured under the thread sanitizer";
    using Clock = std::chrono::steady_clock;
    struct Pose {
        Clock::time_point at;
        Vec3 p;
    };
    std::vector<std::vector<Pose>> trail(riders.size());
    const auto record = [&] {
        for (std::size_t i = 0; i < riders.size(); ++i)
            trail[i].push_back({Clock::now(), own(i)->transform().position()});
    };
    for (std::size_t i = 0; i < riders.size(); ++i)
        ui::pointerDown(own(i)->getComponent<MotoController>()->forward->node());
    rideFor(1500, record);
    // A loaded machine may stall the one thread that runs server and clients now and then, so a
    // few samples may lag; a copy that does not follow misses nearly all of them.
    int samples = 0, misses = 0;
    float worst = 0;
    rideFor(1000, [&] {
        record();
        for (std::size_t viewer = 0; viewer < riders.size(); ++viewer)
            for (std::size_t owner = 0; owner < riders.size(); ++owner) {
                if (viewer == owner) continue;
                const Vec3 seen = copiesOf(*riders[viewer]).copyOf(idOf(owner))->transform().position();
                const auto& path = trail[owner];
                float nearest = 1e9f;
                const auto since = path.back().at - std::chrono::milliseconds(500) - 4 * slowestLoop;
                for (std::size_t k = path.size() - 1; k > 0 && path[k].at > since; --k) {
                    const Vec3 a = path[k - 1].p, ab = path[k].p - a;
                    const float len2 = glm::dot(ab, ab);
                    const float t = len2 > 0 ? std::clamp(glm::dot(seen - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                    nearest = std::min(nearest, glm::length(a + ab * t - seen));
                }
                worst = std::max(worst, nearest);
                ++samples;
                if (nearest >= 0.5f) ++misses;
            }
    });
    ASSERT_GT(samples, 0);
    EXPECT_LE(misses * 10, samples) << misses << " of " << samples
                                    << " samples off their owner's path by 0.5 m or more (worst " << worst << " m)";
    float rode = 0;
    for (const auto& t : trail) rode = std::max(rode, glm::length(t.back().p - t.front().p));
    EXPECT_GT(rode, 1.0f) << "the copies had somewhere to follow to";
}

TEST_F(ThreeRiders, ALeaversVehicleGoesFromTheOtherTwo) {
    const net::ObjectId gone = idOf(2);
    ASSERT_TRUE(riders[2]->rooms().leaveRoom());
    ASSERT_TRUE(pumpUntil([&] { return !copiesOf(*riders[0]).copyOf(gone) && !copiesOf(*riders[1]).copyOf(gone); }));
    pumpFor(100);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copiesOf(*riders[i]).copies().size(), 2u);
        EXPECT_EQ(riders[i]->world.findObjectsOfType<MotoController>().size(), 2u);
        EXPECT_EQ(riders[i]->players(), 2);
    }
}

}  // namespace
}  // namespace dl::test
