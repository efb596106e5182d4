// Every scene shows and sounds as the stored settings say from its first frame, before any settings
// panel is opened; a fresh profile keeps full volume from its first start.
#include <gtest/gtest.h>

#include <string>

#include "content/GameSetup.h"
#include "content/common/GameSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"
#include "support/FreePort.h"

namespace dl {
namespace {

namespace k = profile::keys;

struct Scene {
    World world;
    explicit Scene(const std::string& name, bool stored = true) {
        // Online scenes look for a room service that never answers.
        GameSettings settings;
        settings.rooms.server = "127.0.0.1:" + std::to_string(test::freePort());
        setupGameWorld(world, settings);
        if (stored) {
            k::numcalidad.set(world.profile(), 0);
            k::musicVolume.set(world.profile(), 0.3f);
        }
        world.loadSceneNow(name);
        world.advanceFrame(1.0f / 60);
    }
};

class SettingsAtStart : public ::testing::TestWithParam<const char*> {};

TEST_P(SettingsAtStart, TheStoredLevelAndVolumeApplyOnTheFirstFrame) {
    Scene s(GetParam());
    EXPECT_EQ(s.world.qualityLevel, 0);
    EXPECT_FLOAT_EQ(AudioMixer::of(s.world).masterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(k::musicVolume.get(s.world.profile()), 0.3f);
}

TEST_P(SettingsAtStart, AFreshProfileStoresFullVolumeAndRunsAtTheDefaultLevel) {
    Scene s(GetParam(), false);
    ASSERT_TRUE(k::musicVolume.has(s.world.profile()));
    EXPECT_FLOAT_EQ(k::musicVolume.get(s.world.profile()), 1.0f);
    EXPECT_FLOAT_EQ(AudioMixer::of(s.world).masterVolume(), 1.0f);
    EXPECT_EQ(s.world.qualityLevel, 2);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SettingsAtStart, ::testing::Values("Menu", "Game", "Loading", "Rooms", "Online"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace dl
