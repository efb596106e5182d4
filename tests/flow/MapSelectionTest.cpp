// Map selection's behaviours in a small World: a card's press, the single-map builder and the
// dropdown variant.
#include <gtest/gtest.h>

#include <string>

#include "flow/mapadropof.h"
#include "flow/oflinemap.h"
#include "flow/selectormapas.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {
namespace {

namespace k = profile::keys;

TEST(MapCard, StoresTheMapAndItsNameThenGoesWhereThePlayModeLeads) {
    struct Case {
        int modo;  // -1: never set
        const char* scene;
    } cases[] = {{-1, "Game"}, {0, "Game"}, {1, "Loading"}, {2, "Menu"}, {-5, "Menu"}};
    // An unset or 0 modo rides at once and 1 goes by way of "Loading". The other values, 2 and -5,
    // load nothing, so the world stays in the "Menu" it started in.
    for (const Case& c : cases) {
        World world;
        // The scenes are empty because only the name of the one loaded is checked.
        for (const char* name : {"Menu", "Game", "Loading"}) world.registerScene(name, [](World&) {});
        world.loadSceneNow("Menu");
        if (c.modo != -1) k::modo.set(world.profile(), c.modo);
        auto* card = world.createRoot("Map06")->addComponent<selectormapas>();
        card->NumeroMapa = 6;
        card->NameMapa = "Track 2";
        card->LoadMapa();
        world.advanceFrame(1.0f / 60);
        EXPECT_EQ(world.sceneName(), c.scene) << "modo " << c.modo;
        // Checked for every modo: the choice is stored even when no scene follows.
        EXPECT_EQ(k::mapacode.get(world.profile()), 6);
        EXPECT_EQ(k::onlinemap.get(world.profile()), "Track 2");
    }
}

TEST(SingleMap, PlacesItsMapAtTheMapsOwnPoseAndSaysWhenItHasNone) {
    World world;
    k::mapacode.set(world.profile(), 0);  // whatever is chosen, this scene rides its own map
    // Built detached so that the map is set before addRoot() wakes the component.
    auto holder = Node::create("Maps");
    auto* single = holder->addComponent<oflinemap>();
    single->map = Template{"yard", [](World&) {
                               auto n = Node::create("yard");
                               n->transform().setLocalPosition({3, 0, -2});
                               return n;
                           }};
    world.addRoot(std::move(holder));
    Node* yard = world.find("yard");
    ASSERT_NE(yard, nullptr);
    // The builder's own position must survive being placed; a map moved to the origin would fail
    // here.
    EXPECT_EQ(yard->transform().position(), Vec3(3, 0, -2));

    log::Capture log;
    // The node is already in the world, so the component wakes as soon as it is added, with no map
    // set.
    world.addRoot(Node::create("Empty"))->addComponent<oflinemap>();
    EXPECT_TRUE(log.contains("map is not set")) << log.text();
}

TEST(MapDropdown, ShowsTheStoredMapKeepsItWithinTheListAndStoresEveryChange) {
    struct Case {
        int stored;  // -1: never set
        // Ten options give the indices 0 to 9, so a stored 15 is held to 9 and an unset key shows
        // 0.
        int shown;
    } cases[] = {{-1, 0}, {4, 4}, {9, 9}, {15, 9}};
    for (const Case& c : cases) {
        World world;
        if (c.stored != -1) k::mapacode.set(world.profile(), c.stored);
        auto panel = Node::create("Maps");
        auto* d = panel->createChild("dropmapaof")->addComponent<Dropdown>();
        d->options = {"NONE", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        auto* drop = panel->addComponent<mapadropof>();
        drop->dropmapaof = d;
        Ref<mapadropof> ref = drop;
        // The listener holds a Ref and tests it before the call, so it does nothing once the
        // component has gone.
        d->onValueChanged.add([ref](int) {
            if (ref) ref->AjustarMapa();
        });
        world.addRoot(std::move(panel));
        EXPECT_EQ(d->value(), c.shown) << c.stored;
        // The corrected value is also written back: after a stored 15 the profile reads 9.
        EXPECT_EQ(k::mapacode.get(world.profile()), c.shown) << c.stored;
        // Changing the value runs the listener straight away, so the profile is checked without
        // advancing a frame.
        d->setValue(2);
        EXPECT_EQ(k::mapacode.get(world.profile()), 2) << c.stored;
    }
}

}  // namespace
}  // namespace dl
