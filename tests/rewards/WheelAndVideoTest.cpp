/*
 * Tests the prize wheel alone, then the path from a watched video to a spin. ShowAd raises the
 * loading overlay and starts a load; once the ad is displayed the overlay goes and game time
 * stops; after the reward and the close, time runs again and the wheel turns. A paying slice then
 * adds a ticket to the profile. The wheel is rigged and frames are advanced by hand, so each
 * outcome is fixed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/HouseAds.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/PrizeWheel.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "rewards/InicioNewAds.h"
#include "rewards/SampleProjectSpinManager.h"
#include "rewards/SpinAd.h"
#include "rewards/ticketsmanager.h"

namespace dl {
namespace {

namespace k = profile::keys;
constexpr float kFrame = 1.0f / 60;

// Nine slices; only `winner` can come up.
void rig(SampleProjectSpinManager& wheel, int winner) {
    wheel.slices.clear();
    // The winner gets weight 1 and the rest 0: winner 4 gives 0,0,0,0,1,0,0,0,0. The label is the
    // index as text.
    for (int i = 0; i < 9; ++i) wheel.slices.push_back({std::to_string(i), "", i == winner ? 1 : 0, {1, 1, 1, 1}});
}

void runSpin(World& world, const PrizeWheel& wheel) {
    // Returns at once if the wheel is at rest. The cap of 3000 frames, 50 seconds of game time,
    // turns a wheel that never stops into failed checks instead of a hang.
    for (int i = 0; i < 3000 && (wheel.spinning() || wheel.slowing()); ++i) world.advanceFrame(kFrame);
}

TEST(SpinManager, SlicesOneFourAndSevenPayATicketTheOthersSayTryAgain) {
    for (int slice = 0; slice < 9; ++slice) {
        World world;
        Node* root = world.createRoot("Wheel");
        auto* wheel = root->addComponent<SampleProjectSpinManager>();
        auto* label = root->addComponent<ticketsmanager>();
        label->txttik = root->createChild("txttik")->addComponent<Text>();
        rig(*wheel, slice);
        world.advanceFrame(kFrame);
        log::Capture log;
        wheel->OnSpinButtonClick();
        runSpin(world, *wheel);
        const bool wins = slice == 1 || slice == 4 || slice == 7;
        EXPECT_EQ(k::numgem.get(world.profile()), wins ? 1 : 0) << slice;
        EXPECT_EQ(log.contains("win1"), wins) << slice;
        EXPECT_EQ(log.contains("Try Again..."), !wins) << slice;
        EXPECT_TRUE(log.contains("stopped on slice " + std::to_string(slice))) << slice;
        // The profile was paid when the wheel stopped; the label needs this further frame to show
        // it.
        world.advanceFrame(0.02f);
        EXPECT_EQ(label->txttik->text, wins ? "1" : "0") << slice;
    }
}

TEST(SpinManager, AddsToTheBalanceThereIs) {
    World world;
    auto* wheel = world.createRoot("Wheel")->addComponent<SampleProjectSpinManager>();
    rig(*wheel, 4);
    // Starting from 41 tells adding a ticket from merely storing 1.
    k::numgem.set(world.profile(), 41);
    world.advanceFrame(kFrame);
    wheel->OnSpinButtonClick();
    runSpin(world, *wheel);
    EXPECT_EQ(k::numgem.get(world.profile()), 42);
}

// The rewards panel: the watch-video button, its loading overlay, the wheel, and a house ad
// service that loads in 0.1 s and rewards after 0.5 s.
struct Rewards {
    // Must stay declared before ads: members are initialised in this order, and installing the
    // service needs the world.
    World world;
    HouseAds& ads;
    InicioNewAds* start = nullptr;
    SpinAd* spin = nullptr;
    SampleProjectSpinManager* wheel = nullptr;
    int spinsFinished = 0;

    explicit Rewards(AdsSettings s = settings())
        : ads(AdsService::install<HouseAds>(world, std::move(s), std::vector<HouseAdCard>{{"TRY", "it", {}}})) {
        Node* root = world.createRoot("Rewards");
        wheel = root->createChild("Wheel")->addComponent<SampleProjectSpinManager>();
        rig(*wheel, 4);
        // The callback holds this object's address, so a Rewards must not be copied or moved.
        wheel->onWin.add([this](int) { ++spinsFinished; });
        Node* button = root->createChild("botonanun");
        // Starts hidden, so finding it shown later proves that the service's start revealed it.
        button->setActive(false);
        Node* loading = root->createChild("loadcanv");
        loading->setActive(false);
        Node* spinNode = root->createChild("SpinAd");
        spin = spinNode->addComponent<SpinAd>();
        spin->botonanun = button;
        spin->loadcanv = loading;
        spin->spsm = wheel;
        start = root->addComponent<InicioNewAds>();
        start->adspin = spin;
        // Gives the service's start time to finish; tests check the button right after
        // construction.
        frames(2);
    }
    static AdsSettings settings() {
        AdsSettings s;
        s.appKey = "abc123xyz";
        s.rewardedUnitId = "0123456789abcdef";
        s.loadSeconds = 0.1f;
        s.countdownSeconds = 0.5f;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.advanceFrame(kFrame);
    }
    // Relies on find passing over inactive nodes, so a hidden node counts as not shown.
    bool shown(const char* name) { return world.find(name) != nullptr; }
    // Until the ad's reward has come and its close button shows, then closes it.
    void watchToTheEnd() {
        // 200 frames are about 3.3 seconds, well beyond the 0.1 s load and 0.5 s countdown.
        for (int i = 0; i < 200 && !world.find("adclose"); ++i) frames(1);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(world.find("adclose"));
        ads.close();
        frames(1);
    }
};

TEST(RewardedVideo, TheButtonShowsOnceTheServiceHasStarted) {
    // Capturing starts before Rewards is built, because the start message is logged during
    // construction.
    log::Capture log;
    Rewards r;
    EXPECT_TRUE(r.shown("botonanun"));
    EXPECT_TRUE(log.contains("<color=#4682B4>Ads initialized!</color>"));
    EXPECT_TRUE(r.ads.pauseGameWhileShowing());
}

TEST(RewardedVideo, AFailedStartLeavesTheButtonHiddenAndNeverLogsTheKey) {
    AdsSettings s = Rewards::settings();
    s.appKey = "ABC123XYZ";  // upper case: refused
    log::Capture log;
    Rewards r(s);
    EXPECT_FALSE(r.shown("botonanun"));
    EXPECT_TRUE(log.contains("<color=#4682B4>Ads initialization error!</color>"));
    EXPECT_FALSE(log.contains("ABC123XYZ"));
}

TEST(RewardedVideo, AWatchedVideoSpinsTheWheelAndTheStopPaysATicket) {
    log::Capture log;
    Rewards r;
    r.spin->ShowAd();
    EXPECT_TRUE(r.shown("loadcanv"));
    // Ten frames are about 0.17 s: past the 0.1 s load, but short of the 0.5 s countdown, so the
    // ad is up and not yet rewarded.
    r.frames(10);
    EXPECT_TRUE(log.contains("<color=#4682B4>Ads: SpinLoaded</color>"));
    EXPECT_FALSE(r.shown("loadcanv"));  // hidden once displayed
    // Game time stands still here, yet the reward still arrives below, so the ad's countdown
    // cannot depend on scaled time.
    EXPECT_EQ(r.world.time().timeScale, 0);
    r.watchToTheEnd();
    EXPECT_TRUE(log.contains("<color=#4682B4>Ads: SpinReward</color>"));
    EXPECT_TRUE(log.contains("Spin the wheel"));
    EXPECT_EQ(r.world.time().timeScale, 1);
    EXPECT_TRUE(r.wheel->spinning() || r.wheel->slowing());
    runSpin(r.world, *r.wheel);
    EXPECT_EQ(k::numgem.get(r.world.profile()), 1);
}

TEST(RewardedVideo, TwoPressesBeforeTheFirstLoadMakeTwoVideosAndOneSpin) {
    Rewards r;
    r.spin->ShowAd();
    r.spin->ShowAd();
    EXPECT_EQ(r.ads.rewardedVideos().size(), 2u);
    // One ad is watched and closed, so two requests must still give one spin and one ticket.
    r.watchToTheEnd();
    runSpin(r.world, *r.wheel);
    EXPECT_EQ(r.spinsFinished, 1);
    EXPECT_EQ(k::numgem.get(r.world.profile()), 1);
}

TEST(RewardedVideo, ARewardWhileTheWheelStillTurnsGivesNoSpin) {
    Rewards r;
    r.spin->ShowAd();
    r.watchToTheEnd();
    // Without a turning wheel the second reward would have nothing to collide with, and the checks
    // below would prove nothing.
    ASSERT_TRUE(r.wheel->spinning());
    const int chosen = r.wheel->winningIndex();
    // Watched while the first spin runs: the ad holds the game, and the wheel with it.
    r.spin->ShowAd();
    r.watchToTheEnd();
    runSpin(r.world, *r.wheel);
    EXPECT_EQ(r.spinsFinished, 1);
    EXPECT_EQ(r.wheel->winningIndex(), chosen);
    EXPECT_EQ(k::numgem.get(r.world.profile()), 1);
}

TEST(RewardedVideo, AFailedLoadOrDisplayHidesTheLoadingOverlayAndThePlayerMayPressAgain) {
    for (bool failLoads : {true, false}) {
        AdsSettings s = Rewards::settings();
        s.failLoads = failLoads;
        // Exactly one kind of failure is on in each pass, so each path has to clear the overlay by
        // itself.
        s.failDisplays = !failLoads;
        Rewards r(s);
        r.spin->ShowAd();
        EXPECT_TRUE(r.shown("loadcanv"));
        r.frames(10);
        EXPECT_FALSE(r.shown("loadcanv")) << failLoads;
        EXPECT_FALSE(r.ads.adOnScreen());
        EXPECT_EQ(r.world.time().timeScale, 1);
        EXPECT_TRUE(r.shown("botonanun"));
        // A second press must raise the overlay again, which shows the failure left no state that
        // blocks a retry.
        r.spin->ShowAd();
        EXPECT_TRUE(r.shown("loadcanv"));
    }
}

TEST(RewardedVideo, DestroyingTheButtonsOwnerUnregistersFromTheLastVideo) {
    Rewards r;
    r.spin->ShowAd();
    r.spin->ShowAd();
    log::Capture log;
    // r.spin must not be used after this; the checks go through the ad service, which outlives the
    // node.
    r.world.destroy(&r.spin->node());
    r.frames(1);
    EXPECT_TRUE(log.contains("<color=#4682B4>Ads: SpinEventDestroyed</color>"));
    // Videos are listed in the order requested, so index 1 is the latest, the one the destroyed
    // component lets go of.
    EXPECT_EQ(r.ads.rewardedVideos()[1]->listenerCount(), 0u);
    EXPECT_EQ(r.ads.rewardedVideos()[0]->listenerCount(), 1u);  // earlier ones are left as they are
}

}  // namespace
}  // namespace dl
