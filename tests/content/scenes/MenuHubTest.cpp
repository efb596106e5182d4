// The "Menu" scene as a player uses it, through the scripted UI: the garage's showroom and
// options panels, the slideshows, the random-room lock and the trick set-up reaching the ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Session.h"
#include "content/GameSetup.h"
#include "content/common/GameSettings.h"
#include "flow/ModeButtons.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "vehicle/trickmov.h"

namespace dl::app {
namespace {

namespace keys = profile::keys;

// Plays timed, scripted input into the Menu scene frame by frame, then checks which nodes show,
// what the profile stores and what reaches the next ride. A Menu loads the scene into its own
// World or into one prepared by the caller, and play() turns input texts into a script and
// advances the frames. The name lists here are scanned whole by shownOf(), so a comparison with
// one expected name also proves that the other models or panels are hidden. World time runs on
// from one play() call to the next, so a test's calls build on each other.
const char* const kModels[] = {"smxbik",   "advbik",   "nkdbik",    "sctbik",    "quabik",    "pitbik",
                               "sprbik",   "brabik",   "monkeybik", "surronbik", "supermbik", "mxebike1",
                               "mxebike2", "mxebike3", "mxebike4",  "mxebike5",  "mxebike6",  "kart"};
const char* const kPanels[] = {"options", "stuntopt", "scutopt", "quadopt", "pitbopt", "sporopt", "kartopt"};

struct Menu {
    World own;
    // Refers to own, or to the World handed to the second constructor. That World must already
    // have been through setupGameWorld and must outlive this Menu.
    World& world;
    std::string error;
    // Fifty frames a second, used for both the script and the world so that input times and frames
    // stay in step.
    static constexpr float kDt = 0.02f;

    explicit Menu(const std::vector<std::pair<const char*, int>>& unlocks = {}) : world(own) {
        setupGameWorld(world);
        // Any integer key can be given, such as a currency amount or a mode. The values are
        // written before the scene loads, so the menu's first frame already sees them.
        for (const auto& [key, value] : unlocks) world.profile().setInt(key, value);
        world.loadSceneNow("Menu");
    }
    // The menu in a World set up elsewhere.
    explicit Menu(World& w) : world(w) { world.loadSceneNow("Menu"); }
    // Plays the inputs (times from now) over `seconds`.
    bool play(const std::vector<std::string>& texts, float seconds = 0.2f) {
        std::vector<ScriptedInput> inputs;
        for (const std::string& t : texts) {
            ScriptedInput in;
            // A text that does not parse stops the call before any frame has run and leaves its
            // message in error.
            if (!parseInput(t, in, error)) return false;
            // The texts count from the start of this call but the script runs on world time: at
            // world time 2, "0.1:press shop" becomes due at 2.1.
            in.time += world.time().time;
            inputs.push_back(in);
        }
        InputScript script(inputs);
        // Adding a half rounds to the nearest frame, so 0.2 s gives 10 frames even if the float
        // division lands just under 10. The script lives only for this call, so an input timed
        // past the span is never played.
        for (int f = 0, n = static_cast<int>(seconds / kDt + 0.5f); f < n; ++f) {
            // Input goes in before the frame advances, so a press due now takes effect in this
            // very frame. A failed input ends the run early, with the remaining frames unplayed.
            if (!script.apply(world, kDt, error)) return false;
            world.advanceFrame(kDt);
        }
        return true;
    }
    bool shown(const char* name) {
        Node* n = world.find(name);
        // Reads the node's own switch and not its parents', so a button in a closed panel can
        // still count as shown. A name that is not found counts as hidden.
        return n && n->activeSelf();
    }
    // Keeps the order of the names passed in, so the result can be compared directly with an
    // expected list.
    std::vector<std::string> shownOf(const auto& names) {
        std::vector<std::string> out;
        for (const char* n : names)
            if (shown(n)) out.emplace_back(n);
        return out;
    }
    int optionOf(const char* dropdown, const std::string& caption) {
        const auto& o = world.find(dropdown)->getComponent<Dropdown>()->options;
        // A caption that is not offered gives the number of options, one past the last valid
        // index.
        return static_cast<int>(std::find(o.begin(), o.end(), caption) - o.begin());
    }
};

TEST(MenuHub, TheGaragesTurnSliderTurnsTheShowroomFromItsSideOnHeading) {
    Menu m;
    ASSERT_TRUE(m.play({"0:press garage"})) << m.error;
    Node* showroom = m.world.find("Showroom");
    ASSERT_TRUE(showroom);
    struct Case {
        float slide, heading;
    };
    // In each pair the heading is the slide value less 100: 90 gives -10 and 0 gives the side-on
    // -100.
    for (const Case& c : {Case{90, -10}, {-180, -280}, {45.5f, -54.5f}, {0, -100}}) {
        ASSERT_TRUE(m.play({"0:slide turnslider " + std::to_string(c.slide)})) << m.error;
        const Vec3 want = quatFromEuler(0, c.heading, 0) * vec3::forward;
        // Comparing directions and not angles avoids trouble with full turns, as -280 and 80
        // degrees point the same way.
        EXPECT_NEAR(glm::length(showroom->transform().forward() - want), 0, 1e-4f) << c.slide;
    }
}

TEST(MenuHub, FirstStartShowsOnlyTheSmxAndItsOptions) {
    Menu m;
    ASSERT_TRUE(m.play({"0:press garage"})) << m.error;
    EXPECT_EQ(m.shownOf(kModels), std::vector<std::string>{"smxbik"});
    EXPECT_EQ(m.shownOf(kPanels), std::vector<std::string>{"options"});
    EXPECT_FALSE(m.shown("menn"));
}

TEST(MenuHub, EachKindChosenInTheGarageShowsItsModelAndItsPanel) {
    struct Case {
        const char* kind;
        const char* model;
        const char* panel;  // null: none
    };
    const Case cases[] = {
        {"TRAIL", "advbik", nullptr},     {"BRAZIL", "brabik", nullptr},   {"DAX", "monkeybik", nullptr},
        {"E-BIKE", "surronbik", nullptr}, {"SM", "supermbik", nullptr},    {"MXE-01", "mxebike1", nullptr},
        {"MXE-06", "mxebike6", nullptr},  {"STUNT", "nkdbik", "stuntopt"}, {"QUAD", "quabik", "quadopt"},
        {"KART", "kart", "kartopt"},      {"SMX", "smxbik", "options"},
    };
    // With these keys stored the picker offers the kinds that have to be unlocked, so every
    // caption in the table has an index to select.
    Menu m({{"newmods", 1}, {"newmods2", 1}, {"kart", 1}});
    ASSERT_TRUE(m.play({"0:press garage"})) << m.error;
    // One menu runs through all the cases, so each choice also has to hide the model and panel of
    // the one before. SMX, the kind shown at first start, comes last and so is a real change from
    // KART.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int option = m.optionOf("dropdownbie", c.kind);
        ASSERT_TRUE(m.play({"0:select dropdownbie " + std::to_string(option)})) << m.error;
        EXPECT_EQ(keys::numbie.get(m.world.profile()), c.kind);
        EXPECT_EQ(m.shownOf(kModels), std::vector<std::string>{c.model});
        // A kind without a panel expects an empty list, which means that every panel in kPanels is
        // hidden.
        EXPECT_EQ(m.shownOf(kPanels), c.panel ? std::vector<std::string>{c.panel} : std::vector<std::string>{});
    }
}

TEST(MenuHub, AnUnknownStoredKindLeavesTheShowroomAndHidesEveryPanel) {
    Menu m;
    // Moving to STUNT first makes the outcome telling: a showroom that stays as it was shows
    // nkdbik, while a return to the starting model would show smxbik.
    ASSERT_TRUE(m.play({"0:press garage", "0.1:select dropdownbie 2"})) << m.error;  // STUNT
    // No picker offers such a kind: only a profile from elsewhere can hold one.
    keys::numbie.set(m.world.profile(), "BMX");
    // No input is given, but the default 0.2 s still runs ten frames in which the menu can notice
    // the changed key.
    ASSERT_TRUE(m.play({}));
    EXPECT_EQ(m.shownOf(kModels), std::vector<std::string>{"nkdbik"});
    EXPECT_TRUE(m.shownOf(kPanels).empty());
}

TEST(MenuHub, TheMapsPromptShowsEachOfItsFourSlidesForOneAndAHalfSeconds) {
    Menu m;
    // The maps panel opens in the first frame, at 0 s; each sample is a frame's end.
    ASSERT_TRUE(m.play({"0:press maps"}, Menu::kDt));
    // The samples sit just before and just after the changes at 1.5, 4.5 and 6 s. At 4.46 s the
    // third slide is still in its span from 3 to 4.5 s, and at 6.02 s the four slides have gone
    // round once.
    const struct {
        float at;
        int slide;
    } samples[] = {{1.46f, 1}, {1.52f, 2}, {4.46f, 3}, {4.52f, 4}, {5.96f, 4}, {6.02f, 1}};
    for (const auto& s : samples) {
        // The sample times are absolute, so only the remaining time is played, and the table has
        // to stay in rising order.
        ASSERT_TRUE(m.play({}, s.at - m.world.time().time));
        SCOPED_TRACE(s.at);
        // All four slides are checked at each sample, so two showing together would fail as surely
        // as the wrong one.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(m.shown(("moremaps " + std::to_string(k)).c_str()), k == s.slide) << k;
    }
    // Closed and opened again, the show starts over from its first slide.
    ASSERT_TRUE(m.play({"0:press closemaps", "0.5:press maps"}, 1.0f)) << m.error;
    EXPECT_TRUE(m.shown("moremaps 1"));
    // The reopened show has run for about 0.5 s by now. Another 1.1 s makes about 1.6 s, just past
    // its first change at 1.5 s.
    ASSERT_TRUE(m.play({}, 1.1f));
    EXPECT_TRUE(m.shown("moremaps 2"));
}

TEST(MenuHub, BuyingRandomRoomsSwapsTheLockedButtonWithinOnePhysicsStep) {
    Menu m({{"numgem", 10}});
    ASSERT_TRUE(m.play({}));
    EXPECT_TRUE(m.shown("RandomRoomLocked"));
    EXPECT_FALSE(m.shown("RandomRoom"));
    ASSERT_TRUE(m.play({"0:press shop"}));
    ASSERT_TRUE(m.play({"0:press jrtick"}, Menu::kDt)) << m.error;  // one frame, one physics step
    EXPECT_EQ(keys::rr.get(m.world.profile()), 1);
    // Closing takes one more frame, so the swapped buttons are read no later than the end of the
    // frame after the purchase.
    ASSERT_TRUE(m.play({"0:press closeshop"}, Menu::kDt)) << m.error;
    EXPECT_TRUE(m.shown("RandomRoom"));
    EXPECT_FALSE(m.shown("RandomRoomLocked"));
}

// OFFLINE and ONLINE show the mode "modo" holds from the menu's first frame and follow a choice.
TEST(MenuHub, TheModeButtonsLightTheChosenMode) {
    // A stored 0 lights OFFLINE and 1 lights ONLINE, while 7 matches neither and leaves both
    // unlit.
    struct Case {
        int stored;
        const char* press;  // then chosen
        bool offlineLit, onlineLit;
    } cases[] = {{0, nullptr, true, false},
                 {1, nullptr, false, true},
                 {7, nullptr, false, false},
                 {0, "Online", false, true},
                 {1, "Offline", true, false}};
    for (const Case& c : cases) {
        Menu m({{"modo", c.stored}});
        // With a press, ten frames run so that the choice can take hold. Without one, a single
        // frame has to be enough for the stored mode to show.
        if (c.press) ASSERT_TRUE(m.play({std::string("0:press ") + c.press})) << m.error;
        else ASSERT_TRUE(m.play({}, Menu::kDt));
        const auto* modes = m.world.findObjectOfType<ModeButtons>();
        ASSERT_NE(modes, nullptr);
        auto lit = [&](const char* name) {
            // The colour is compared with the component's own chosen colour, so restyling the
            // buttons does not break the test.
            return m.world.find(name)->getComponent<Button>()->normalColor == modes->chosen;
        };
        EXPECT_EQ(lit("Offline"), c.offlineLit) << c.stored << " " << (c.press ? c.press : "");
        EXPECT_EQ(lit("Online"), c.onlineLit) << c.stored << " " << (c.press ? c.press : "");
    }
}

TEST(MenuHub, TheShopTitleIsSpacedSHOP) {
    Menu m;
    ASSERT_TRUE(m.play({"0:press shop"})) << m.error;
    EXPECT_EQ(m.world.find("titulosh")->getComponent<Text>()->text, " SHOP");
}

TEST(MenuHub, LegalLinksShowOnIosOnlyAndTheStoreLinkOpensThePlatformsPage) {
    const struct {
        const char* platform;
        bool legal;
        const char* page;
    } cases[] = {{"iOS", true, "https://ios.example/page"},
                 {"Android", false, "https://other.example/page"},
                 {"Linux", false, "https://other.example/page"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        GameSettings settings;
        std::string error;
        ASSERT_TRUE(applyGameSetting("links.storeIos=https://ios.example/page", settings, error)) << error;
        ASSERT_TRUE(applyGameSetting("links.storeOther=https://other.example/page", settings, error)) << error;
        World world;
        // The platform name is in place before the set-up and the scene load, so code that reads
        // it in either one sees the platform under test.
        world.platformName = c.platform;
        setupGameWorld(world, settings);
        std::vector<std::string> opened;
        // Records each address in place of opening it, in the order of the presses.
        world.openUrl = [&](const std::string& a) { opened.push_back(a); };
        Menu m(world);
        // The legal buttons are pressed on every platform. Where they are hidden the script still
        // has to succeed, and the press must open nothing.
        ASSERT_TRUE(m.play({"0:press store", "0.1:press pp", "0.1:press eula"})) << m.error;
        EXPECT_EQ(m.shown("pp"), c.legal);
        EXPECT_EQ(m.shown("eula"), c.legal);
        std::vector<std::string> expected{c.page};
        // The test leaves these two settings at their defaults, so the expected addresses are read
        // from the same settings the world was given. Their order follows the presses, pp and then
        // eula.
        if (c.legal) expected.insert(expected.end(), {settings.links.privacyPolicy, settings.links.endUserTerms});
        EXPECT_EQ(opened, expected);
    }
}

TEST(MenuHub, TrickAssignmentsAndTheLockReachTheNextRide) {
    Menu m;
    // The last press is due at 0.1 s, so 0.3 s leaves the set-up page some frames to settle before
    // the lock is read.
    ASSERT_TRUE(m.play({"0:press garage", "0.05:press ridertab", "0.1:press setup"}, 0.3f)) << m.error;
    EXPECT_TRUE(m.shown("lockimg")) << "B and C are locked on a fresh profile";
    // Slot 1 gets 2 while the other two get 0, so a ride that mixed up the first slot with another
    // would be noticed.
    ASSERT_TRUE(m.play({"0:select dropdownT1 2", "0.05:select dropdownT2 0", "0.1:select dropdownT3 0"})) << m.error;
    EXPECT_EQ(keys::truco1.get(m.world.profile()), 2);
    EXPECT_EQ(keys::truco2.get(m.world.profile()), 0);
    EXPECT_EQ(keys::truco3.get(m.world.profile()), 0);

    // A fresh profile's Play shows the map cards first.
    ASSERT_TRUE(m.play({"0:press closegarage", "0.05:press Play", "0.1:press Map03"}, 0.3f)) << m.error;
    ASSERT_EQ(m.world.sceneName(), "Game");
    // The ride loads into the same World, so its profile still holds the values stored in the
    // garage, and the poses read below have to match them slot by slot.
    auto* tricks = m.world.findObjectOfType<trickmov>();
    ASSERT_NE(tricks, nullptr);
    EXPECT_EQ(tricks->assignedPose(1), 2);
    EXPECT_EQ(tricks->assignedPose(2), 0);
    EXPECT_EQ(tricks->assignedPose(3), 0);
}

TEST(MenuHub, ALinkSettingThatIsNoWebAddressIsRefused) {
    for (const char* line : {"links.privacyPolicy=file:///etc/passwd", "links.endUserTerms=https://a b",
                             "links.storeIos=", "links.storeOther=javascript:x"}) {
        GameSettings s;
        // Joining the four links gives one snapshot to compare, so a refused line that altered a
        // link other than its own would also be caught.
        const std::string before = s.links.privacyPolicy + s.links.endUserTerms + s.links.storeIos + s.links.storeOther;
        std::string error;
        EXPECT_FALSE(applyGameSetting(line, s, error)) << line;
        EXPECT_NE(error.find("must be an http or https address"), std::string::npos) << error;
        EXPECT_EQ(s.links.privacyPolicy + s.links.endUserTerms + s.links.storeIos + s.links.storeOther, before);
    }
}

// The shop's texts never call a locked kind new: its card says what the offer unlocks and for how
// much until the offer is bought, and names the kinds new once they stand in the garage.
TEST(MenuHub, TheShopCallsAKindNewOnlyOnceItsOfferIsBought) {
    Menu m({{"numgem", 10}});
    ASSERT_TRUE(m.play({"0:press shop"}, 0.1f)) << m.error;
    // Unlike shown(), this asks for activity through all the parents, so it gathers only texts
    // whose panels are open too.
    auto texts = [&] {
        std::vector<std::string> out;
        for (Text* t : m.world.objectsOfType<Text>())
            if (t->node().activeInHierarchy()) out.push_back(t->text);
        return out;
    };
    Node* card = m.world.find("NewKinds");
    ASSERT_NE(card, nullptr);
    auto cardSays = [&](int slide) {
        // Reads a slide's text by name whether or not it is the one on show, so the test need not
        // wait for the slides to change.
        return card->findDescendant("NewKinds " + std::to_string(slide))->getComponent<Text>()->text;
    };
    // The search is case-sensitive and covers every text active while the shop is open, not just
    // the card's.
    for (const std::string& t : texts()) EXPECT_EQ(t.find("NEW"), std::string::npos) << t;
    EXPECT_EQ(cardSays(1), "UNLOCK the DAX: 10 TICKETS");
    EXPECT_EQ(cardSays(3), "UNLOCK the SM: 10 TICKETS");

    // The profile starts with 10, the price the card names, so this one purchase can go through.
    ASSERT_TRUE(m.play({"0:press bttick"}, 0.1f)) << m.error;
    ASSERT_EQ(keys::newmods.get(m.world.profile()), 1);
    // The slides are read again through the card found before the purchase, so that node has to
    // survive it and only its texts may change.
    EXPECT_EQ(cardSays(1), "NEW: the DAX");
    EXPECT_EQ(cardSays(2), "NEW: the E-BIKE");
    EXPECT_EQ(cardSays(3), "NEW: the SM");
}

}  // namespace
}  // namespace dl::app
