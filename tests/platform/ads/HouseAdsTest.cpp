/*
 * Runs an ad service inside a World with no real ad network and checks which notifications come,
 * in what order, and what an ad on screen does to game time and sound. The Service fixture ties
 * together the World, the installed HouseAds and a Journal that listens to the service and to each
 * video it makes. Tests call the API, advance frames by hand at 60 per second, then read the
 * Journal's strings. Notifications are delivered by a later frame, so a frame has to pass between
 * a call and the check of its outcome. The NullAds tests do the same with the plain AdsService.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads/HouseAds.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Text.h"

namespace dl {
namespace {

constexpr float kFrame = 1.0f / 60;

// Writes down every notification, in order.
struct Journal : AdsListener, RewardedVideoListener {
    // Both listener interfaces write to this one list, so order can be checked across service and
    // video events. Error codes are part of the text, as in "load failed 20".
    std::vector<std::string> seen;
    void onAdsInitialized() override { seen.push_back("initialized"); }
    void onAdsInitializationFailed(const AdError& e) override {
        seen.push_back("init failed " + std::to_string(e.code));
    }
    void onAdLoaded(const AdInfo&) override { seen.push_back("loaded"); }
    void onAdLoadFailed(const AdError& e) override { seen.push_back("load failed " + std::to_string(e.code)); }
    void onAdDisplayed(const AdInfo&) override { seen.push_back("displayed"); }
    void onAdDisplayFailed(const AdInfo&, const AdError& e) override {
        seen.push_back("display failed " + std::to_string(e.code));
    }
    void onAdRewarded(const AdInfo&) override { seen.push_back("rewarded"); }
};

// The World is declared before ads because members are built in declaration order and ads is
// installed into that World.
struct Service {
    World world;
    HouseAds& ads;
    Journal journal;
    explicit Service(float countdown = 3) : ads(AdsService::install<HouseAds>(world)) {
        // The key has nine characters and the unit id sixteen, as the validators demand. A load
        // takes 0.5 s, and the countdown is in seconds.
        ads.settings = {"k3y4pp0ne", "unit000000000001", 0.5f, countdown};
        ads.addListener(journal);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.advanceFrame(kFrame);
    }
    // Rounds to the nearest frame: the cast alone truncates, so a product landing just under 36
    // would lose a frame.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    std::shared_ptr<RewardedVideo> video() {
        auto v = ads.makeRewardedVideo(ads.settings.rewardedUnitId);
        v->addListener(journal);
        return v;
    }
    // Started, then a video loaded and put on screen.
    std::shared_ptr<RewardedVideo> showOne() {
        ads.initialize(ads.settings.appKey);
        auto v = video();
        v->load();
        // 0.6 s is 36 frames, past the 30 that loading takes, so show() finds a loaded video. The
        // single frame after show() delivers "displayed".
        seconds(0.6f);
        v->show();
        frames(1);
        return v;
    }
};

// Keys have 9 characters and unit ids 16. Each text goes through both validators, so a good key
// must also be refused as a unit id and the other way round.
TEST(AdsSettings, KeysAndUnitIdsAreDigitsAndLowercaseOfTheirLength) {
    struct Case {
        const char* text;
        bool key, unit;
    };
    for (const Case& c : {Case{"abc123xyz", true, false},
                          {"abc123xy", false, false},
                          {"abc123xyzw", false, false},
                          {"Abc123xyz", false, false},
                          {"abc 23xyz", false, false},
                          {"0123456789abcdef", false, true},
                          {"0123456789abcdeF", false, false},
                          {"0123456789abcde-", false, false},
                          {"", false, false}}) {
        EXPECT_EQ(validAppKey(c.text), c.key) << c.text;
        EXPECT_EQ(validUnitId(c.text), c.unit) << c.text;
    }
}

TEST(HouseAds, NotificationsArriveInALaterFrameNeverInsideTheCall) {
    Service s;
    s.ads.initialize(s.ads.settings.appKey);
    EXPECT_TRUE(s.journal.seen.empty());
    s.frames(1);
    EXPECT_EQ(s.journal.seen, std::vector<std::string>{"initialized"});
    auto v = s.video();
    v->load();
    s.frames(1);
    EXPECT_EQ(s.journal.seen.size(), 1u);  // still loading
    // With the frame above this makes 31 frames since load(), just past the 30 of the load delay.
    s.seconds(0.5f);
    EXPECT_EQ(s.journal.seen.back(), "loaded");
}

TEST(HouseAds, ACardCountsDownRewardsAndClosesOnlyThen) {
    Service s(2);
    AudioMixer& mixer = AudioMixer::install(s.world, AudioDeviceKind::Null);
    // Has to be set before the ad is shown, as the checks below expect time and sound to be
    // stopped from the first frame on screen.
    s.ads.setPauseGameWhileShowing(true);
    auto v = s.showOne();
    ASSERT_TRUE(s.ads.adOnScreen());
    EXPECT_EQ(s.journal.seen.back(), "displayed");
    EXPECT_EQ(s.world.time().timeScale, 0);
    EXPECT_TRUE(mixer.paused());
    EXPECT_EQ(s.world.find("AdCountdown")->getComponent<Text>()->text, "Reward in 2");
    EXPECT_FALSE(s.world.find("adclose"));
    s.ads.close();  // too early: the reward is not earned yet
    EXPECT_TRUE(s.ads.adOnScreen());
    // 126 frames against a countdown of 120. The reward arrives although timeScale is 0, so the
    // countdown must not run on scaled game time.
    s.seconds(2.1f);
    EXPECT_EQ(s.journal.seen.back(), "rewarded");
    ASSERT_TRUE(s.world.find("adclose"));
    // Closes through the button's own handler this time, which proves that the button is wired up.
    // The next frame has to pass before the overlay and the pause are checked.
    s.world.find("adclose")->getComponent<Button>()->onClick.invoke();
    s.frames(1);
    EXPECT_FALSE(s.ads.adOnScreen());
    EXPECT_FALSE(s.world.find("AdOverlay"));
    EXPECT_EQ(s.world.time().timeScale, 1);
    EXPECT_FALSE(mixer.paused());
    EXPECT_EQ(v->state(), RewardedVideo::State::Shown);
}

TEST(HouseAds, WithoutThePauseSettingTheGameRunsOnAndAPausedGameStaysPausedAfter) {
    // At scale 1 the pause setting is off and time must stay untouched. At scale 0 the setting is
    // on but the game was already stopped, so closing must put back 0 and not a fixed 1.
    for (float scale : {1.0f, 0.0f}) {
        Service s(0.2f);
        s.world.time().timeScale = scale;
        s.ads.setPauseGameWhileShowing(scale == 0);
        s.showOne();
        EXPECT_EQ(s.world.time().timeScale, scale);
        // 18 frames, past the 12 of the 0.2 s countdown, so close() is no longer too early.
        s.seconds(0.3f);
        s.ads.close();
        s.frames(1);
        EXPECT_EQ(s.world.time().timeScale, scale);
    }
}

TEST(HouseAds, FailuresAreReportedAndShowNothing) {
    struct Case {
        const char* what;
        bool init, badUnit, failLoads, failDisplays, showEarly;
        std::string expected;
    };
    // Each row breaks one step of initialise, load, show and names the code expected for it: 20 to
    // 22 for loads, 30 and 32 for displays.
    for (const Case& c : {Case{"not initialised", false, false, false, false, false, "load failed 20"},
                          {"bad unit id", true, true, false, false, false, "load failed 21"},
                          {"loads set to fail", true, false, true, false, false, "load failed 22"},
                          {"shown before loaded", true, false, false, false, true, "display failed 30"},
                          {"displays set to fail", true, false, false, true, false, "display failed 32"}}) {
        Service s;
        s.ads.settings.failLoads = c.failLoads;
        s.ads.settings.failDisplays = c.failDisplays;
        if (c.badUnit) s.ads.settings.rewardedUnitId = "short";
        if (c.init) s.ads.initialize(s.ads.settings.appKey);
        auto v = s.video();
        if (c.showEarly) v->show();
        v->load();
        s.seconds(0.6f);
        // Rows whose load failed stop here, so their load error is not followed by a display
        // error. Only the row with failing displays reaches this show().
        if (!c.showEarly && v->state() == RewardedVideo::State::Loaded) v->show();
        s.frames(1);
        const auto& seen = s.journal.seen;
        // Searches the whole list rather than its end: the video shown too early still loads
        // afterwards, so "display failed 30" is not the last entry.
        EXPECT_NE(std::find(seen.begin(), seen.end(), c.expected), seen.end()) << c.what;
        EXPECT_FALSE(s.ads.adOnScreen()) << c.what;
        EXPECT_EQ(s.world.time().timeScale, 1) << c.what;
    }
}

TEST(HouseAds, OneAdAtATime) {
    Service s;
    s.ads.initialize(s.ads.settings.appKey);
    auto a = s.video(), b = s.video();
    a->load();
    b->load();
    s.seconds(0.6f);
    a->show();
    // Both videos are loaded, so the only reason to refuse the second is the first one being on
    // screen. The refusal is code 31 and leaves the second loaded.
    b->show();
    s.frames(1);
    EXPECT_EQ(s.journal.seen.back(), "display failed 31");
    EXPECT_EQ(b->state(), RewardedVideo::State::Loaded);  // may still show once the first is closed
}

TEST(HouseAds, AListenerRemovedBeforeDeliveryHearsNothing) {
    Service s;
    s.ads.initialize(s.ads.settings.appKey);
    // Removed after initialize() was called but before the frame that delivers its outcome, so a
    // notification already on its way must not reach it.
    s.ads.removeListener(s.journal);
    s.frames(1);
    EXPECT_TRUE(s.journal.seen.empty());
}

TEST(NullAds, NeverStartsAndNeverLoads) {
    World world;
    AdsService& ads = AdsService::install<AdsService>(world);
    Journal j;
    ads.addListener(j);
    // Key and unit id are well formed, so code 1 comes from the service itself and not from a
    // format check. One frame is enough here, as there is no load delay.
    ads.initialize("abc123xyz");
    auto v = ads.makeRewardedVideo("0123456789abcdef");
    v->addListener(j);
    v->load();
    world.advanceFrame(kFrame);
    EXPECT_EQ(j.seen, (std::vector<std::string>{"init failed 1", "load failed 1"}));
}

TEST(NullAds, AVideoOutlivingItsServiceDoesNothing) {
    std::shared_ptr<RewardedVideo> v;
    {
        // The World and its service end with this block while the shared pointer keeps the video
        // alive. Its calls must then do nothing, leaving the state at New.
        World world;
        v = AdsService::install<AdsService>(world).makeRewardedVideo("0123456789abcdef");
    }
    v->load();
    v->show();
    EXPECT_EQ(v->state(), RewardedVideo::State::New);
}

}  // namespace
}  // namespace dl
