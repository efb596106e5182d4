// Racing the best lap: the autopilot's first lap on map 5 becomes the best-lap file beside the
// profile, and the next lap's ghost rides it, glided from its frames, seen but not met, with the
// gap at each checkpoint; the setting keeps it away, and an unreadable file is set aside.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Autopilot.h"
#include "content/GameSetup.h"
#include "content/GhostRide.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SqliteProfileStore.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "ride/LapTimer.h"
#include "vehicle/MotoController.h"

namespace dl {
namespace {

struct GhostCourse {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dl-ghost-" + std::to_string(getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<SqliteProfileStore> profile;
    World world;
    app::Autopilot pilot;

    explicit GhostCourse(int ghostOn = 1) {
        std::filesystem::create_directories(folder);
        profile = std::make_unique<SqliteProfileStore>(folder / "profile.db");
        world.setProfile(profile.get());
        setupGameWorld(world);
        profile::keys::mapacode.set(world.profile(), 5);
        profile::keys::ghoston.set(world.profile(), ghostOn);
    }
    ~GhostCourse() {
        world.setProfile(nullptr);
        profile.reset();
        std::filesystem::remove_all(folder);
    }
    GhostRide* ride() { return world.findObjectOfType<GhostRide>(); }
    LapTimer* timer() { return world.findObjectOfType<LapTimer>(); }
    // Rides with the autopilot until `done` or the seconds are out.
    template <class Done>
    bool rideUntil(float seconds, Done done) {
        for (int f = 0; f < int(seconds * 60); ++f) {
            pilot.apply(world);
            world.advanceFrame(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }
};

TEST(GhostRide, TheBestLapIsKeptAndRidesTheNextLap) {
    GhostCourse c;
    ASSERT_TRUE(c.world.loadSceneNow("Game"));
    GhostRide* ghost = c.ride();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->best().frames.empty());  // none yet
    ASSERT_TRUE(c.rideUntil(150, [&] { return c.timer()->laps() == 1; }));
    const float lap = c.timer()->lastLap();

    // Kept whole, beside the profile, with the lap's time and about 20 frames a second of it.
    replay::Recording kept;
    std::string error;
    ASSERT_TRUE(replay::readRecording(bestLapFile(c.folder.string(), 5, "SMX"), kept, error)) << error;
    ASSERT_EQ(kept.header.laps.size(), 1u);
    EXPECT_FLOAT_EQ(kept.header.laps[0], lap);
    EXPECT_EQ(kept.header.map, 5);
    EXPECT_EQ(kept.header.kind, "SMX");
    EXPECT_NEAR(kept.length(), lap, 0.1);
    EXPECT_NEAR(double(kept.frames.size()), lap * replay::kFrameRate, 3);

    // At the line the ghost starts where the player is: overlapping the ridden vehicle it is not
    // drawn (from the helmet it would fill the view), and it is again once apart.
    auto drawn = [](Node* g) {
        int on = 0;
        for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) on += r->enabled() ? 1 : 0;
        return on;
    };
    auto apart = [&] {
        return glm::length(ghost->ghost()->transform().position() - c.timer()->vehicle->transform().position());
    };
    ASSERT_TRUE(c.rideUntil(1, [&] { return ghost->ghost() != nullptr; }));
    ASSERT_LT(apart(), 3.0f);
    EXPECT_EQ(drawn(ghost->ghost()), 0);
    ASSERT_TRUE(c.rideUntil(40, [&] { return apart() > 4.0f; }));
    EXPECT_GT(drawn(ghost->ghost()), 5);

    // The next lap: the ghost rides where its recording says at this lap time.
    ASSERT_TRUE(c.rideUntil(40, [&] { return c.timer()->nextGate() >= 2; }));
    Node* g = ghost->ghost();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->activeInHierarchy());
    const Vec3 there = kept.poseAt(c.timer()->lapTime()).body.position;
    EXPECT_LT(glm::length(g->transform().position() - there), 0.01f);
    // The player rides on, not the ghost.
    EXPECT_NE(c.world.findObjectOfType<MotoController>(), g->getComponent<MotoController>());
    EXPECT_GT(glm::length(g->transform().position() - c.timer()->vehicle->transform().position()), 0.5f);
    // Seen, not met: nothing of it collides, and it is see-through.
    for (Collider* col : g->getComponentsInChildren<Collider>(true)) EXPECT_FALSE(col->enabled());
    int surfaces = 0;
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true))
        for (const auto& m : r->sharedMaterials)
            if (m) {
                EXPECT_LT(m->color().w, 0.5f);
                ++surfaces;
            }
    EXPECT_GT(surfaces, 5);
    // The gap at the checkpoint: a flying lap against a standing start, so ahead.
    Text* gap = c.world.find("ghostgap")->getComponent<Text>();
    EXPECT_EQ(gap->text.rfind("GHOST -", 0), 0u) << gap->text;
    EXPECT_LT(ghost->gap(), 0.0f);
}

TEST(GhostRide, TheSettingKeepsTheGhostAwayButTheBestLapIsStillKept) {
    GhostCourse c(0);
    ASSERT_TRUE(c.world.loadSceneNow("Game"));
    ASSERT_TRUE(c.rideUntil(150, [&] { return c.timer()->laps() == 1; }));
    c.rideUntil(10, [] { return false; });  // into the next lap
    EXPECT_FALSE(c.ride()->best().frames.empty());
    EXPECT_EQ(c.ride()->ghost(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(bestLapFile(c.folder.string(), 5, "SMX")));
}

TEST(GhostRide, AnUnreadableBestLapIsSetAsideAndLoggedNotTheProfile) {
    GhostCourse c;
    profile::keys::numgem.set(c.world.profile(), 7);
    c.profile->flush();
    const auto file = bestLapFile(c.folder.string(), 5, "SMX");
    std::ofstream(file) << "not a recording";
    log::Capture logged;
    ASSERT_TRUE(c.world.loadSceneNow("Game"));
    c.world.advanceFrame(1.0f / 60.0f);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
    EXPECT_TRUE(logged.contains(file.string() + ": not a Dirtline ride recording; set aside as ")) << logged.text();
    EXPECT_TRUE(c.ride()->best().frames.empty());
    SqliteProfileStore reread(c.folder / "profile.db");
    EXPECT_EQ(profile::keys::numgem.get(reread), 7);
}

}  // namespace
}  // namespace dl
