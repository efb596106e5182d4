// The menu's maps panel as a player uses it: the cards the unlocks list, refreshed without
// copies, laid out on screen, and a card press that rides the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "content/maps/MapCatalogue.h"
#include "content/scenes/MapCards.h"
#include "flow/mapsvisual.h"
#include "flow/selectormapas.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Picture.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "support/Tap.h"

namespace dl {
namespace {

namespace k = profile::keys;

// Opens the Menu scene's maps panel in a World of its own, taps it by node name and reads back the
// cards, the prompt, the layout and the ride a card starts. The constructor sets up the world,
// installs the UI with its screen size, stores the unlock keys and only then loads the scene, so
// the menu starts with them owned. The accessors look their nodes up again on each call and
// dereference what they find, so they need the Menu scene loaded. Each test builds its own panel
// or World, so no profile value carries over from another.
struct MapsPanel {
    World world;
    explicit MapsPanel(std::vector<const char*> unlocks = {}) {
        setupGameWorld(world);
        UiSystem::install(world).setScreenSize({1280, 720});
        for (const char* key : unlocks) world.profile().setInt(key, 1);
        world.loadSceneNow("Menu");
    }
    void tap(const std::string& name) { test::tap(world, name); }
    // Found while hidden too.
    Node& panel() { return *world.find("MenuCanvas")->findDescendant("estemenu"); }
    Node& content() { return *panel().findChild("Content"); }
    mapsvisual& list() { return *panel().getComponent<mapsvisual>(); }
    // The numbers of the listed cards, in list order.
    std::vector<int> cards() {
        std::vector<int> out;
        // Children without a selectormapas and inactive ones are passed over, so a card that is
        // switched off but still waiting to be removed does not count.
        for (const auto& c : content().children())
            if (auto* card = c->getComponent<selectormapas>(); card && c->activeSelf()) out.push_back(card->NumeroMapa);
        return out;
    }
    // Counts the inactive children too, which cards() skips, so copies left behind by a refresh
    // show up here.
    std::size_t contentChildren() { return content().children().size(); }
    bool promptShown() { return panel().findChild("moremaps")->activeSelf(); }
};

TEST(MapCards, TheUnlocksOwnedDecideTheCardsAndThePrompt) {
    struct Case {
        std::vector<const char*> unlocks;
        std::vector<int> cards;
        bool prompt;
    } cases[] = {
        {{}, {1, 2, 3}, true},
        {{"map1"}, {1, 2, 3, 4}, true},
        {{"map2"}, {1, 2, 3, 5, 6, 7, 8, 9}, true},
        {{"map1", "map2"}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
    };
    // A new panel for each case keeps one case's unlocks out of the next. By the table map1 adds
    // card 4, map2 adds cards 5 to 9, and the prompt goes only when both are owned.
    for (const Case& c : cases) {
        MapsPanel m(c.unlocks);
        m.tap("maps");
        EXPECT_EQ(m.cards(), c.cards) << c.unlocks.size() << " unlocks";
        EXPECT_EQ(m.promptShown(), c.prompt) << c.unlocks.size() << " unlocks";
        // Each card shows its own map's number and name.
        for (int n : m.cards()) {
            Node* card = m.world.find(findMap(n)->cardName);
            // The lines below dereference the card, so a missing one has to end the test here.
            ASSERT_NE(card, nullptr) << n;
            EXPECT_EQ(card->findPath("badge/number")->getComponent<Text>()->text, std::to_string(n));
            EXPECT_EQ(card->findChild("name")->getComponent<Text>()->text, findMap(n)->name);
            EXPECT_EQ(card->getComponent<selectormapas>()->NameMapa, findMap(n)->name);
        }
    }
}

TEST(MapCards, AnOpenMapsCardShowsTheChosenKindsBestOnceThereIsOne) {
    // The maps that keep a best are the open ones, those ridden online too.
    for (const MapEntry& e : mapCatalogue())
        EXPECT_EQ(static_cast<bool>(profile::bestScore(e.number, "SMX")), e.online) << e.number;
    MapsPanel m({"map1", "map2"});
    k::numbie.set(m.world.profile(), "QUAD");
    m.world.profile().setInt("best1.QUAD", 1840);
    // The two SMX bests must not show while QUAD is chosen: card 1 has to read 1840 and not 99,
    // and card 4, which has only an SMX best, has to stay without a label.
    m.world.profile().setInt("best1.SMX", 99);
    m.world.profile().setInt("best4.SMX", 620);
    m.tap("maps");
    for (int n : m.cards()) {
        // A card with no best has no such node at all, so null is the expected result for every
        // card but the first.
        Node* best = m.world.find(findMap(n)->cardName)->findDescendant("bestscore");
        if (n == 1) {
            ASSERT_NE(best, nullptr);
            EXPECT_EQ(best->getComponent<Text>()->text, "BEST 1840");
        } else {
            EXPECT_EQ(best, nullptr) << "card " << n << ": no best of the QUAD";
        }
    }
}

TEST(MapCards, RefreshingAgainLeavesOneCopyOfEachCard) {
    MapsPanel m;
    m.tap("maps");
    m.list().RefrescarMaps();
    // Both refreshes run with no frame between them, so the second one meets whatever the first
    // left in the container.
    m.list().RefrescarMaps();
    EXPECT_EQ(m.cards(), (std::vector<int>{1, 2, 3})) << "the old cards leave the list at once";
    m.world.advanceFrame(1.0f / 60);
    EXPECT_EQ(m.contentChildren(), 3u) << "and are gone at the end of the frame";
    m.tap("closemaps");
    m.tap("maps");
    EXPECT_EQ(m.contentChildren(), 3u);
}

TEST(MapCards, AnUnlockListsItsCardsAtOnceOnlyWhileThePanelShows) {
    MapsPanel m;
    m.tap("maps");
    // The shop's offer, bought as its button's click buys it.
    k::numgem.set(m.world.profile(), 10);
    // Invoking the handler needs no open shop, so the maps panel stays showing during the
    // purchase.
    m.world.find("MenuCanvas")->findDescendant("matick")->getComponent<Button>()->onClick.invoke();
    ASSERT_EQ(k::map1.get(m.world.profile()), 1);
    // No frame is advanced after the click, so the fourth card has to be listed within the click
    // itself.
    EXPECT_EQ(m.cards(), (std::vector<int>{1, 2, 3, 4}));
    m.tap("closemaps");
    k::map2.set(m.world.profile(), 1);
    m.list().Amai();
    // The frame lets any removed cards go before the count. A refresh would have listed nine
    // cards, so four children prove that none took place.
    m.world.advanceFrame(1.0f / 60);
    EXPECT_EQ(m.contentChildren(), 4u) << "a hidden panel is not refreshed";
    m.tap("maps");
    EXPECT_EQ(m.cards().size(), 9u);
    EXPECT_FALSE(m.promptShown());
}

// Every card is on a 1280 x 720 screen, inside the container, clear of the others and of the
// prompt, and a finger reaches it.
TEST(MapCards, AllNineFitOnScreenWithoutOverlapping) {
    MapsPanel m({"map1", "map2"});
    m.tap("maps");
    UiSystem& ui = *UiSystem::of(m.world);
    std::vector<Widget::Rect> rects;
    // Takes every child of the container, not just those cards() would list, so the count of nine
    // below also fails on a stray or leftover node.
    for (const auto& c : m.content().children()) {
        auto* w = c->getComponent<Widget>();
        EXPECT_TRUE(ui.reachable(*w)) << c->name();
        rects.push_back(w->layoutRect());
    }
    ASSERT_EQ(rects.size(), 9u);
    const Widget& box = *m.content().getComponent<Widget>();
    const Widget::Rect content = box.layoutRect();
    // The card rectangles are in layout units, so they are held against the canvas's layout size
    // and not against the pixel numbers given to setScreenSize.
    const Vec2 screen = ui.layoutSize(*UiSystem::canvasOf(box));
    // Layout y grows downwards, so "below" means a y at or past the container's bottom edge.
    EXPECT_GE(m.panel().findChild("moremaps")->getComponent<Widget>()->layoutRect().y, content.y + content.h)
        << "the prompt lies below the cards";
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Widget::Rect& r = rects[i];
        EXPECT_TRUE(r.x >= content.x && r.y >= content.y && r.x + r.w <= content.x + content.w &&
                    r.y + r.h <= content.y + content.h)
            << "card " << i + 1 << " leaves the container";
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.x && r.y + r.h <= screen.y) << i + 1;
        // Comparing only with earlier cards tests each pair once, 36 pairs for nine cards, and
        // never a card with itself.
        for (std::size_t j = 0; j < i; ++j) {
            const Widget::Rect& o = rects[j];
            // Two rectangles are apart when one lies wholly to a side of the other. Touching edges
            // pass: a card from x 0 to 100 and one starting at 100 do not overlap.
            const bool apart = r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
            EXPECT_TRUE(apart) << "cards " << j + 1 << " and " << i + 1 << " overlap";
        }
    }
}

TEST(MapCards, ACardRidesItsMapAndAFreshProfilesPlayShowsTheCards) {
    MapsPanel m({"map2"});
    m.tap("maps");
    m.tap("Map07");
    ASSERT_EQ(m.world.sceneName(), "Game");
    EXPECT_EQ(k::mapacode.get(m.world.profile()), 7);
    EXPECT_EQ(k::onlinemap.get(m.world.profile()), "Track 3");
    EXPECT_NE(m.world.find("track3"), nullptr);

    MapsPanel fresh;
    fresh.tap("Play");
    ASSERT_EQ(fresh.world.sceneName(), "Menu");
    // hasKey tells a map that was never stored from a default value that a read might return.
    EXPECT_FALSE(fresh.world.profile().hasKey("mapacode"));
    // Nothing tapped "maps" in this world, so the Play press alone has to have brought up the
    // cards.
    fresh.tap("Map01");
    ASSERT_EQ(fresh.world.sceneName(), "Game");
    EXPECT_NE(fresh.world.find("mapaisla"), nullptr);
}

TEST(MapCards, EveryCardsPictureShipsWithTheContent) {
    World world;
    for (const MapEntry& m : mapCatalogue()) {
        // The card is built alone, with neither the game set-up nor a scene, and the pointer frees
        // it at the end of each pass.
        std::unique_ptr<Node> card = mapCard(m).build(world);
        ASSERT_NE(card, nullptr) << m.number;
        EXPECT_EQ(card->name(), m.cardName);
        const std::string& path = card->findChild("picture")->getComponent<Image>()->picture;
        PixelImage picture;
        std::string error;
        ASSERT_TRUE(readPng(path, picture, error)) << error;
        // Cross-multiplying keeps the ratio test exact in whole numbers: 1280 x 720 gives 11520 on
        // both sides, while a width of 1281 would fail.
        EXPECT_EQ(picture.width * 9, picture.height * 16) << path << ": the card shows 16:9";
    }
}

}  // namespace
}  // namespace dl
