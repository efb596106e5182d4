// The shop, wheel and settings panels as laid out in code, pressed by their widgets' names as a
// finger or a script would; and the game's settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "content/common/ContentPaths.h"
#include "content/common/GameSettings.h"
#include "content/common/UiBuild.h"
#include "content/scenes/RewardPanels.h"
#include "platform/ads/HouseAds.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/PrizeWheel.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "support/Tap.h"

namespace dl {
namespace {

namespace k = profile::keys;

// Builds the shop, wheel and settings panels one at a time on an otherwise bare canvas, steps the
// world in fixed frames, presses widgets found by node name, and reads the outcome from profile
// keys, widget text and the world itself. Menu holds what the panel tests share: a world, its UI,
// house ads with short waits and a starting ticket balance. The ride test loads the full Game
// scene instead. The last tests feed JSON text and single override lines to the settings readers,
// and check what was set, what was left alone and what the error says.
struct Menu {
    World world;
    // `ui` and `ads` are both installed into `world`, and members initialise in declaration order,
    // so `world` has to stay declared above them.
    UiSystem& ui = UiSystem::install(world);
    HouseAds& ads;
    Node* canvas = nullptr;
    explicit Menu(int balance = 0) : ads(AdsService::install<HouseAds>(world, settings(), houseAdCards())) {
        ui.setScreenSize({1920, 1080});
        // The balance is stored before a test builds its panel, so the panel starts from it.
        k::numgem.set(world.profile(), balance);
        canvas = uib::canvas(world, "MenuCanvas");
    }
    // Static because it runs in the constructor's initialiser list, before the object is complete.
    // The check inside is an EXPECT because a fatal ASSERT returns void and would not compile in a
    // function that returns a value.
    static AdsSettings settings() {
        GameSettings s;
        std::string error;
        EXPECT_TRUE(readGameSettings(contentPath("settings.json"), s, error)) << error;
        // Short waits keep the ad inside the wheel test's frame limit: 0.1 s and 0.5 s come to
        // about 36 frames at 60 per second.
        s.ads.loadSeconds = 0.1f;
        s.ads.countdownSeconds = 0.5f;
        return s.ads;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.advanceFrame(1.0f / 60);
    }
    // A null from `find` counts as not shown, so a button that has been hidden and one that was
    // never built look the same here.
    bool shown(const char* name) { return world.find(name) != nullptr; }
};

TEST(ShopPanel, APressedOfferIsBoughtAndGoesTheBalanceFollows) {
    Menu m(12);
    buildShopPanel(*m.canvas);
    m.frames(2);
    for (const char* b : {"jrtick", "bttick", "bttick2", "bttick3", "bttick4", "bttick5", "bttick6", "matick"})
        EXPECT_TRUE(m.shown(b)) << b;
    EXPECT_EQ(m.world.find("txttik")->getComponent<Text>()->text, "12");
    // The offer costs 10, so 12 tickets become 2, which leaves the next tap, at 20, without
    // enough.
    test::tap(m.world, "bttick3");
    m.frames(2);
    EXPECT_EQ(k::helmetmod.get(m.world.profile()), 1);
    EXPECT_FALSE(m.shown("bttick3"));
    EXPECT_EQ(m.world.find("txttik")->getComponent<Text>()->text, "2");
    test::tap(m.world, "bttick5");  // 20: too dear now
    EXPECT_EQ(k::kart.get(m.world.profile()), 0);
}

// Each offer's button in the panel's order, what it says, and what a tap at exactly its price buys.
TEST(ShopPanel, EveryOfferSaysItsPriceAndATapAtThatPriceBuysItsFlagAndHidesOnlyItsButton) {
    struct Case {
        const char* button;
        const char* label;
        const profile::IntKey& flag;
        int price;
    };
    const Case cases[] = {
        {"bttick", "DAX · E-BIKE · SM   10", k::newmods, 10},
        {"jrtick", "JOIN RANDOM ROOM   5", k::rr, 5},
        {"matick", "FOURTH MAP   10", k::map1, 10},
        {"bttick2", "MXE-01 TO MXE-06   10", k::newmods2, 10},
        {"bttick3", "ROX HELMET   10", k::helmetmod, 10},
        {"bttick4", "TRICKS B AND C   10", k::alltricks, 10},
        {"bttick5", "KART   20", k::kart, 20},
        {"bttick6", "MAPS FIVE TO NINE   15", k::map2, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new world for each row, so no earlier purchase carries over. The balance equals the
        // price, which tests the exact limit: the tap must succeed and leave 0.
        Menu m(c.price);
        Node* panel = buildShopPanel(*m.canvas);
        std::vector<std::string> buttons;
        // Walks the panel's children instead of finding buttons by name, so a wrong order or an
        // extra button fails as well as a missing one.
        for (const auto& child : panel->children())
            if (child->getComponent<Button>()) buttons.push_back(child->name());
        EXPECT_EQ(buttons, (std::vector<std::string>{"bttick", "jrtick", "matick", "bttick2", "bttick3", "bttick4",
                                                     "bttick5", "bttick6"}));
        EXPECT_EQ(m.world.find(c.button)->getComponent<Button>()->label, c.label);
        m.frames(2);
        test::tap(m.world, c.button);
        m.frames(2);
        EXPECT_EQ(k::numgem.get(m.world.profile()), 0);
        for (const Case& other : cases) {
            // Rows are compared by address: only the row just bought may have its flag at 1 and
            // its button gone, while the others keep 0 and stay shown.
            EXPECT_EQ(other.flag.get(m.world.profile()), &other == &c ? 1 : 0) << other.button;
            EXPECT_EQ(m.shown(other.button), &other != &c) << other.button;
        }
    }
}

TEST(WheelPanel, WatchingTheVideoSpinsTheWheelAndItsSlicesOneFourSevenPay) {
    Menu m;
    Node* panel = buildWheelPanel(*m.canvas);
    EXPECT_FALSE(m.shown("botonanun"));
    m.frames(2);
    ASSERT_TRUE(m.shown("botonanun"));
    auto* wheel = panel->findDescendant("spsm")->getComponent<PrizeWheel>();
    // Fatal on a wrong size, because the loop below indexes nine slices.
    ASSERT_EQ(wheel->slices.size(), 9u);
    // `i % 3 == 1` picks 1, 4 and 7 out of 0 to 8.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(wheel->slices[std::size_t(i)].text == "1 TICKET", i % 3 == 1) << i;

    test::tap(m.world, "botonanun");
    EXPECT_TRUE(m.shown("loadcanv"));
    // Stops at the first frame with the close button, and gives up after 120 frames, two simulated
    // seconds, so an ad that never finishes fails the ASSERT instead of hanging.
    for (int i = 0; i < 120 && !m.shown("adclose"); ++i) m.frames(1);
    ASSERT_TRUE(m.shown("adclose"));
    EXPECT_FALSE(m.shown("loadcanv"));
    test::tap(m.world, "adclose");
    EXPECT_FALSE(m.ads.adOnScreen());
    // Checked with no frame in between: closing the ad must itself start the spin.
    ASSERT_TRUE(wheel->spinning());
    // The wheel must be past both spinning and slowing before its winning index is read. The limit
    // of 1200 frames is 20 simulated seconds.
    for (int i = 0; i < 1200 && (wheel->spinning() || wheel->slowing()); ++i) m.frames(1);
    const int slice = wheel->winningIndex();
    // The test does not choose the slice, so the expected pay follows from where the wheel
    // stopped: slice 4 pays 1 ticket, slice 5 pays 0.
    EXPECT_EQ(k::numgem.get(m.world.profile()), slice % 3 == 1 ? 1 : 0) << slice;
    m.frames(2);
    EXPECT_EQ(panel->findDescendant("wheeltickets")->getComponent<Text>()->text, slice % 3 == 1 ? "1" : "0");
}

TEST(SettingsPanel, EveryWidgetIsNamedAfterItsFieldAndActsOnTheProfile) {
    Menu m;
    buildSettingsPanel(*m.canvas);
    m.frames(1);
    for (const char* w : {"dropdownqua", "dropdownsf", "toogle", "volumeSlider", "dropdownctt", "dropdownstrok", "txt"})
        EXPECT_TRUE(m.shown(w)) << w;
    auto* quality = m.world.find("dropdownqua")->getComponent<Dropdown>();
    EXPECT_EQ(quality->options, QualitySettings::standardLevels());
    EXPECT_EQ(quality->value(), 2);
    // One change has to reach two places, the running world and the stored key.
    quality->setValue(3);
    EXPECT_EQ(m.world.qualityLevel, 3);
    EXPECT_EQ(k::numcalidad.get(m.world.profile()), 3);
    m.world.find("dropdownctt")->getComponent<Dropdown>()->setValue(1);
    EXPECT_EQ(k::numctrl.get(m.world.profile()), 1);
    m.world.find("dropdownstrok")->getComponent<Dropdown>()->setValue(1);
    EXPECT_EQ(k::numstroke.get(m.world.profile()), 1);
    test::tap(m.world, "toogle");
    EXPECT_EQ(k::numswfps.get(m.world.profile()), 1);
    m.world.find("volumeSlider")->getComponent<Slider>()->setValue(0.25f);
    EXPECT_FLOAT_EQ(k::musicVolume.get(m.world.profile()), 0.25f);
    // `rfind(prefix, 0)` gives 0 only when the text starts with the prefix, so whatever follows
    // the count is left free.
    EXPECT_EQ(m.world.find("txt")->getComponent<Text>()->text.rfind("CONNECTED PLAYERS:\n0", 0), 0u);
}

TEST(SettingsAppliers, TheCounterShowsTopRightWhenStoredOn) {
    Menu m;
    k::numswfps.set(m.world.profile(), 1);
    addSettingsAppliers(*m.canvas);
    // One frame of 0.02 s is 1 / 0.02 = 50 frames per second, hence the text below, trailing space
    // included.
    m.world.advanceFrame(0.02f);
    ASSERT_TRUE(m.shown("fpsobject"));
    EXPECT_EQ(m.world.find("fpsobject")->getComponent<Text>()->text, "50FPS ");
}

TEST(RideSettings, TheStoredLevelAndFrameRateApplyOnTheRideAndItsPanelChangesThem) {
    World world;
    setupGameWorld(world);
    UiSystem::install(world).setScreenSize({1920, 1080});
    // Stored before the scene loads, so the ride has to pick it up by itself. Level 0 differs from
    // the 2 a fresh profile gives, so the default cannot pass for it.
    k::numcalidad.set(world.profile(), 0);
    world.loadSceneNow("Game");
    world.advanceFrame(1.0f / 60);
    EXPECT_EQ(world.qualityLevel, 0);
    EXPECT_EQ(world.time().targetFrameRate, 120);
    ASSERT_EQ(world.find("dropdownqua"), nullptr);  // closed
    test::tap(world, "settings");
    ASSERT_NE(world.find("dropdownqua"), nullptr);
    EXPECT_EQ(world.find("dropdownqua")->getComponent<Dropdown>()->value(), 0);
    EXPECT_EQ(world.find("StatsPanel"), nullptr);
    world.find("dropdownqua")->getComponent<Dropdown>()->setValue(3);
    EXPECT_EQ(world.qualityLevel, 3);
    EXPECT_EQ(k::numcalidad.get(world.profile()), 3);
    test::tap(world, "closesettings");
    EXPECT_EQ(world.find("dropdownqua"), nullptr);
}

struct SettingsFile : ::testing::Test {
    // The test's name is part of the file name, so two tests of this fixture never write to the
    // same file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("dl-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // reader opens it.
    void write(const std::string& text) { std::ofstream(file) << text; }
    // Removing a file that does not exist is no error, which matters for the test that never calls
    // `write`.
    void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(SettingsFile, TheShippedFileGivesValidKeys) {
    GameSettings s;
    std::string error;
    ASSERT_TRUE(readGameSettings(contentPath("settings.json"), s, error)) << error;
    EXPECT_TRUE(validAppKey(s.ads.appKey));
    EXPECT_TRUE(validUnitId(s.ads.rewardedUnitId));
    EXPECT_FALSE(s.ads.failLoads);
    EXPECT_FALSE(s.ads.failDisplays);
    EXPECT_EQ(s.online.chatGroupUrl.rfind("https://", 0), 0u);
}

TEST_F(SettingsFile, ABadFileIsRefusedWholeNamingTheFieldButNeverTheValue) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first entry spells out `Case` because the list takes its element type from it; bare
    // braces have no type of their own.
    for (const Case& c :
         {Case{R"({"ads": {"failLoads": true, "appKey": "Secret123"}})", "ads.appKey: must be 9 characters"},
          {R"({"ads": {"rewardedUnitId": "tooshort"}})", "ads.rewardedUnitId: must be 16"},
          {R"({"ads": {"countdownSeconds": -1}})", "ads.countdownSeconds: must be from 0 to 60"},
          {R"({"ads": {"failDisplays": "yes"}})", "ads.failDisplays: must be true or false"},
          {R"({"online": {"chatGroupUrl": "ftp://x"}})", "online.chatGroupUrl: must be an http"},
          {R"({"online": {"chatGroupUrl": "https://a b"}})", "online.chatGroupUrl: must be an http"},
          {R"({"ads": {"appkey": "abc123xyz"}})", "ads.appkey: is not a setting"},
          {R"([1, 2])", "(file): must be an object"},
          {R"({"ads": )", "(file)"}}) {
        write(c.text);
        GameSettings s;
        // A known earlier value shows that a refusal leaves the settings as they were. In the
        // first row a valid `failLoads` comes before the bad key, and it must not be kept either.
        s.ads.appKey = "before000";
        std::string error;
        EXPECT_FALSE(readGameSettings(file, s, error)) << c.text;
        // Only the start of the message is compared, so the rows can give shortened errors.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find("Secret123"), std::string::npos);
        EXPECT_EQ(s.ads.appKey, "before000") << c.text;
        EXPECT_FALSE(s.ads.failLoads) << c.text;
    }
}

TEST(GameSettingOverride, ALineSetsOneValueOrSaysWhyNot) {
    struct Case {
        const char* line;
        bool ok;
    };
    // Refused lines cover a malformed key, a number for a switch, a word for a number, a number
    // too large for a float, an unknown name and a missing equals sign.
    for (const Case& c : {Case{"ads.appKey=zz9zz9zz9", true},
                          {"ads.failLoads=true", true},
                          {"ads.loadSeconds=2.5", true},
                          {"ads.appKey=ZZ9", false},
                          {"ads.failLoads=1", false},
                          {"ads.loadSeconds=soon", false},
                          {"ads.loadSeconds=1e999", false},
                          {"ads.nothing=1", false},
                          {"ads.appKey", false}}) {
        GameSettings s;
        std::string error;
        EXPECT_EQ(applyGameSetting(c.line, s, error), c.ok) << c.line << " " << error;
        // The error is filled exactly when the line is refused, so a caller can rely on either
        // sign.
        EXPECT_EQ(error.empty(), c.ok) << c.line;
    }
    GameSettings s;
    std::string error;
    ASSERT_TRUE(applyGameSetting("ads.loadSeconds=2.5", s, error));
    // Exact comparison works because 2.5 has an exact binary form.
    EXPECT_EQ(s.ads.loadSeconds, 2.5f);
    // Capturing has to begin before the load, or the refusal would be logged unseen.
    log::Capture log;
    // One good and one bad override together: the refused one must not undo the other, and the log
    // names its field without repeating its value.
    const GameSettings loaded = loadGameSettings({"ads.failDisplays=true", "ads.appKey=Nope"});
    EXPECT_TRUE(loaded.ads.failDisplays);
    EXPECT_TRUE(validAppKey(loaded.ads.appKey));  // the file's, since the override was refused
    EXPECT_TRUE(log.contains("--setting: ads.appKey: must be 9 characters"));
    EXPECT_FALSE(log.contains("Nope"));
}

}  // namespace
}  // namespace dl
