// The option pickers as the garage lays them out, used through the same path as a touch.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/GaragePickers.h"
#include "garage/PickerCaptions.h"
#include "garage/rgbimag.h"
#include "garage/stuntcolor.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Slider.h"
#include "profile/ProfileKeys.h"
#include "rider/cameramenumov.h"

namespace dl {
namespace {

namespace keys = profile::keys;

// Order matters, because tests use positions: QUAD is 4, BRAZIL is 7, and unlocked kinds start at
// 8.
const std::vector<std::string> kMain{"SMX", "TRAIL", "STUNT", "SCOOTER", "QUAD", "PIT BIKE", "SPORT", "BRAZIL"};

// Assembles the canvas, camera and pickers so that tests can operate the widgets through the UI
// system. A test seeds the profile, builds the garage, selects or slides, and then reads the store
// back.
struct Garage {
    World world;
    // Must follow world, as the UI system is installed into it.
    UiSystem& ui = UiSystem::install(world);
    Node* canvas = world.createRoot("Canvas");
    cameramenumov* camera = nullptr;
    GaragePickers pickers;

    // Stored keys go in before the garage is built, as a profile from an earlier run would.
    explicit Garage(const std::function<void(ProfileStore&)>& stored = {}) {
        canvas->addComponent<Canvas>();
        ui.setScreenSize({1920, 1080});
        if (stored) stored(world.profile());
        Node* cam = world.createRoot("camera");
        camera = cam->addComponent<cameramenumov>();
        camera->menu = canvas->createChild("menu")->addComponent<Image>();  // the garage menu is open
        pickers = buildGaragePickers(*canvas, camera);
        // The first tick brings the pickers to life, so values read after construction are already
        // loaded and corrected.
        tick();
    }
    void tick() { world.advanceFrame(world.time().fixedDeltaTime); }
    // Switches between the rider menu (true) and the vehicle menu (false). The tick is part of it,
    // because the menus follow the camera's flag only when a frame runs.
    void view(bool rider) {
        camera->rid = rider;
        tick();
    }
    ProfileStore& store() { return world.profile(); }
    template <class W = Dropdown>
    W& widget(const std::string& path) {
        // Looks for the path below "garage pickers" first and falls back to a search of the whole
        // canvas, so both "menurider/rgbimgh/rslider" and a bare "dropqua" work. The node must
        // exist and carry a W, as the result is dereferenced at once.
        Node* n = canvas->findPath("garage pickers/" + path);
        if (!n) n = canvas->findDescendant(path);
        EXPECT_NE(n, nullptr) << path;
        return *n->getComponent<W>();
    }
    Dropdown& kind() { return widget("dropdownbie"); }
    Node* panel(const char* name) { return canvas->findDescendant(name); }
    // The red, green and blue sliders of a free-colour panel.
    std::array<Slider*, 3> sliders(const std::string& panelPath) {
        return {&widget<Slider>(panelPath + "/rslider"), &widget<Slider>(panelPath + "/gslider"),
                &widget<Slider>(panelPath + "/bslider")};
    }
};

TEST(Pickers, FirstStartShowsSmxAndStoresTheFirstOptionOfEveryPicker) {
    Garage g;
    EXPECT_EQ(g.kind().options, kMain);
    EXPECT_EQ(g.kind().value(), 0);
    EXPECT_EQ(g.store().getString("numbie", "none"), "SMX");

    // Each picker loads as its panel first shows; the kind panels are the options switch's to show.
    for (const char* p : {"stuntopt", "scutopt", "quadopt", "pitbopt", "sporopt", "kartopt"})
        g.panel(p)->setActive(true);
    // The helmet, goggles and glove pickers belong to the rider menu and load when it opens. The
    // tick inside view() also serves the panels activated just above.
    g.view(true);
    const struct {
        const char* key;
        const char* dropdown;
        std::size_t options;
    } pickers[] = {
        {"numcol", "dropdownco", 7},   {"numtire", "dropdownti", 2},    {"stconum", "dropstc", 8},
        {"stconumpl", "dropstcpl", 8}, {"scutcnu", "dropcutc", 7},      {"quanum", "dropqua", 7},
        {"pbnum", "droppbc", 5},       {"sportnum", "dropsport", 7},    {"kartcolor", "dropkrco", 4},
        {"kartmotor", "dropkrmo", 3},  {"hnumcol", "dropdowncohel", 9}, {"hnumcolgss", "dropdowncohelgss", 3},
        {"glovnum", "dropglov", 3},    {"naco", "dropnaco", 7}};
    for (const auto& p : pickers) {
        EXPECT_TRUE(g.store().hasKey(p.key)) << p.key << " is stored back on activation";
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(g.store().getInt(p.key, -1), 0) << p.key;
        EXPECT_EQ(g.widget(p.dropdown).value(), 0) << p.dropdown;
        EXPECT_EQ(g.widget(p.dropdown).options.size(), p.options) << p.dropdown << " offers the range of " << p.key;
    }
}

// Paint 4 fits its seven options and stays. Tyre 7 exceeds two options, so the last one, 1, is
// shown and also written back over the 7.
TEST(Pickers, AStoredIndexLoadsAndOneBeyondTheOptionsIsReplacedByTheLastShown) {
    Garage g([](ProfileStore& s) {
        s.setInt("numcol", 4);
        s.setInt("numtire", 7);
    });
    EXPECT_EQ(g.widget("dropdownco").value(), 4);
    EXPECT_EQ(g.store().getInt("numcol", -1), 4);
    EXPECT_EQ(g.widget("dropdownti").value(), 1);
    EXPECT_EQ(g.store().getInt("numtire", -1), 1);

    // No tick comes between the selection and the check, so storing must happen in the change
    // itself.
    ASSERT_TRUE(g.ui.select(g.widget("dropdownti"), 0));
    EXPECT_EQ(g.store().getInt("numtire", -1), 0) << "a change is stored at once";
}

// The list grows in a fixed order: eight main kinds, three from newmods, six from newmods2, then
// KART. With newmods2 and kart that makes 8 + 6 + 1 = 15 options and puts MXE-03 at 8 + 2 = 10.
// With everything unlocked KART moves to 17 of 18, which is why the caption is stored.
TEST(Pickers, UnlockedKindsFollowInTheirOrderAndTheStoredCaptionPicksItsPosition) {
    struct Case {
        int newmods, newmods2, kart;
        const char* stored;
        int option;
        std::size_t count;
    } cases[] = {
        {0, 1, 1, "MXE-03", 10, 15}, {0, 0, 1, "KART", 8, 9}, {1, 1, 1, "KART", 17, 18}, {1, 0, 0, "SM", 10, 11}};
    for (const Case& c : cases) {
        Garage g([&](ProfileStore& s) {
            s.setInt("newmods", c.newmods);
            s.setInt("newmods2", c.newmods2);
            s.setInt("kart", c.kart);
            s.setString("numbie", c.stored);
        });
        // Stops the test on a wrong count, since the lines below index into the list.
        ASSERT_EQ(g.kind().options.size(), c.count) << c.stored;
        EXPECT_EQ(g.kind().value(), c.option) << c.stored;
        EXPECT_EQ(g.kind().options[std::size_t(c.option)], c.stored);
        EXPECT_EQ(g.store().getString("numbie", ""), c.stored);
    }
    Garage g([](ProfileStore& s) {
        s.setInt("newmods2", 1);
        s.setInt("kart", 1);
    });
    std::vector<std::string> expected = kMain;
    for (const char* k : {"MXE-01", "MXE-02", "MXE-03", "MXE-04", "MXE-05", "MXE-06", "KART"}) expected.push_back(k);
    EXPECT_EQ(g.kind().options, expected);
    // Position 14 is KART in this profile: eight main kinds, then six at 8 to 13.
    ASSERT_TRUE(g.ui.select(g.kind(), 14));
    EXPECT_EQ(g.store().getString("numbie", ""), "KART") << "the caption is stored, not the position";
}

TEST(Pickers, AKindNotOfferedIsReplacedByTheLastMatchedOneAtTheNextEnabling) {
    Garage g([](ProfileStore& s) { s.setString("numbie", "QUAD"); });
    EXPECT_EQ(g.kind().value(), 4);
    g.store().setString("numbie", "MXE-02");  // stored, but not unlocked
    // Leaving the vehicle menu and returning enables the kind picker again, which is when it
    // compares the stored caption with its options.
    g.view(true);
    g.view(false);  // the vehicle menu opens again
    EXPECT_EQ(g.kind().value(), 4);
    EXPECT_EQ(g.store().getString("numbie", ""), "QUAD");

    // The trailing space makes the caption differ from "TRAIL", as matching is exact. With no
    // earlier match to fall back on, option 0 is used and stored.
    Garage fresh([](ProfileStore& s) { s.setString("numbie", "TRAIL "); });
    EXPECT_EQ(fresh.store().getString("numbie", ""), "SMX") << "no match ever: the first option";
}

TEST(Pickers, TheHelmetBoughtWhileRunningIsOfferedWhenTheRiderMenuReopens) {
    Garage g;
    g.view(true);
    Dropdown& helmet = g.widget("dropdowncohel");
    EXPECT_EQ(helmet.options.size(), 9u);
    g.store().setInt("helmetmod", 1);
    EXPECT_EQ(helmet.options.size(), 9u) << "the open menu keeps its list";
    // Closing and reopening the rider menu is what rebuilds the list. Changing the key alone
    // leaves it at nine.
    g.view(false);
    g.view(true);
    ASSERT_EQ(helmet.options.size(), 10u);
    EXPECT_EQ(helmet.options[9], "ROX");
    ASSERT_TRUE(g.ui.select(helmet, 9));
    EXPECT_EQ(g.store().getInt("hnumcol", -1), 9);
}

TEST(Pickers, TheSliderPanelsShowOnlyForTheFreeColourInTheirView) {
    // Needed for index 9, the free helmet colour, to be on offer at all.
    Garage g([](ProfileStore& s) { s.setInt("helmetmod", 1); });
    Node* bikeSliders = g.pickers.sliderPanels->rgbim.get();
    Node* helmetSliders = g.pickers.sliderPanels->rgbimgh.get();
    EXPECT_FALSE(bikeSliders->activeInHierarchy());
    ASSERT_TRUE(g.ui.select(g.widget("dropdownco"), 6));
    // Selecting stores the index at once, but the panel's visibility is only brought up to date
    // when a frame runs.
    g.tick();
    EXPECT_TRUE(bikeSliders->activeInHierarchy()) << "paint 6 on the SMX, vehicle view";

    g.view(true);
    // Tests the panel's own flag: with the parent menu hidden, activeInHierarchy would be false
    // even if the panel had never been switched off.
    EXPECT_FALSE(bikeSliders->activeSelf()) << "the rider view hides them";
    EXPECT_FALSE(helmetSliders->activeSelf()) << "helmet 0";
    ASSERT_TRUE(g.ui.select(g.widget("dropdowncohel"), 9));
    g.tick();
    EXPECT_TRUE(helmetSliders->activeInHierarchy());
    g.view(false);
    EXPECT_FALSE(helmetSliders->activeSelf()) << "helmet sliders only in the rider view";

    // The view is back on the vehicles and paint 6 is still stored, so the changed kind is the
    // only reason left to hide the sliders.
    g.store().setString("numbie", "QUAD");
    g.tick();
    EXPECT_FALSE(bikeSliders->activeSelf()) << "paint 6 is the free colour of the SMX alone";
}

// Only green is seeded, so red and blue must show their defaults of 1 and 0.5. Moving one slider
// may write its own key and no other, or a shown default would end up in the profile as if chosen.
TEST(Pickers, FreeColourSlidersStartFromTheirDefaultsAndStoreOnlyTheChannelMoved) {
    Garage g([](ProfileStore& s) {
        s.setInt("numcol", 6);
        s.setFloat("gv", 0.3f);
    });
    g.tick();
    const auto bike = g.sliders("menubike/options/rgbim");
    EXPECT_FLOAT_EQ(bike[0]->value(), 1.0f);
    EXPECT_FLOAT_EQ(bike[1]->value(), 0.3f);
    EXPECT_FLOAT_EQ(bike[2]->value(), 0.5f);
    EXPECT_FALSE(g.store().hasKey("rv")) << "showing a default stores nothing";

    ASSERT_TRUE(g.ui.slide(*bike[0], 0.25f));
    EXPECT_FLOAT_EQ(g.store().getFloat("rv", -1), 0.25f);
    EXPECT_FLOAT_EQ(g.store().getFloat("gv", -1), 0.3f);
    EXPECT_FALSE(g.store().hasKey("bv"));

    g.store().setInt("helmetmod", 1);  // else the helmet picker limits 9 to 8
    g.store().setInt("hnumcol", 9);
    g.view(true);
    g.tick();
    const auto helmet = g.sliders("menurider/rgbimgh");
    // The helmet has separate defaults of 0, 1 and 0.7, and its keys end in h.
    EXPECT_FLOAT_EQ(helmet[0]->value(), 0.0f);
    EXPECT_FLOAT_EQ(helmet[1]->value(), 1.0f);
    EXPECT_FLOAT_EQ(helmet[2]->value(), 0.7f);
    ASSERT_TRUE(g.ui.slide(*helmet[2], 0.9f));
    EXPECT_FLOAT_EQ(g.store().getFloat("bvh", -1), 0.9f);
    EXPECT_FALSE(g.store().hasKey("rvh"));
    EXPECT_FALSE(g.store().hasKey("gvh"));
    EXPECT_FLOAT_EQ(g.store().getFloat("rv", -1), 0.25f) << "the helmet's sliders are its own";
}

}  // namespace
}  // namespace dl

namespace dl {
namespace {

// The frame and plastics pickers offer the same eight stunt colours in different orders: a caption
// must name the colour its index shows, so two indices on one shared colour carry one caption.
TEST(PickerCaptions, StuntFrameAndPlasticsNameTheSharedColoursAlike) {
    // Compares all pairs of indices. Frame 0 and plastics 5 both select stuntcolor5, for example,
    // so their captions must be equal; pairs with different slots are not compared.
    for (std::size_t f = 0; f < captions::stuntFrame.size(); ++f)
        for (std::size_t p = 0; p < captions::stuntPlastics.size(); ++p)
            if (stuntcolor::frameSlots[f] == stuntcolor::plasticsSlots[p]) {
                EXPECT_EQ(captions::stuntFrame[f], captions::stuntPlastics[p]) << "frame " << f << ", plastics " << p;
            }
}

}  // namespace
}  // namespace dl
