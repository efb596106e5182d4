// The connection scene, the lobby's status widgets, the map of the online ride and the way out.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "flow/stser.h"
#include "online/RoomServiceStatistics.h"
#include "online/RoomSession.h"
#include "online/exitmenu.h"
#include "online/noconectt.h"
#include "online/onlinemap.h"
#include "online/ping.h"
#include "online/usersonline.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoomStatistics.h"
#include "platform/net/RoomServiceSystem.h"
#include "profile/ProfileKeys.h"

namespace dl::test {
namespace {

using Connection = OnlineFixture;
namespace keys = profile::keys;

// The panel, found while hidden too (a look-up by name sees active nodes only).
Node* connlost(World& w) {
    // The canvas stays active, so the look-up by name reaches it, and the hidden panel is then
    // taken as its child. A scene without the canvas gives null.
    Node* canvas = w.find("ConnLostCanvas");
    return canvas ? canvas->findChild("connlost") : nullptr;
}

// The game version splits players into pools: a and b share "0.1", while the third game connects
// under its map's name. All three ask for the room name "r1", so the version alone decides who
// meets.
TEST_F(Connection, ANeverPickedMapConnectsUnderTheDefaultVersionAndMeetsOnlyItsOwn) {
    Game& a = inLobby();
    Game& b = inLobby();
    Game& other = inLobby("Isla");
    EXPECT_EQ(a.rooms().gameVersion(), "0.1");
    EXPECT_EQ(other.rooms().gameVersion(), "Isla");
    ASSERT_TRUE(enter(a, "r1", "create"));
    // The game of the other pool tries first, so its attempt has had at least as long as b's by
    // the time b is in.
    for (Game* g : {&other, &b}) {
        g->type("joinInput", "r1");
        tap(g->world, "join");
    }
    ASSERT_TRUE(pumpUntil([&] { return b.scene() == "Online" && a.players() == 2; }));
    // The extra pumping gives a wrongly accepted join time to appear; without it the two checks
    // below could pass too early.
    pumpFor(200);
    EXPECT_EQ(other.scene(), "Rooms") << "another pool's room is not there for it";
    EXPECT_EQ(a.players(), 2);
}

// The failure panel does not watch the connection: it shows after 5 s of scaled time unless
// the lobby has loaded by then, and a late connection still reaches the lobby.
TEST_F(Connection, TheFailurePanelShowsAfterFiveSecondsAndALateConnectionStillReachesTheLobby) {
    // masterAt is the world time, in seconds, at which the server begins to answer; panelShown is
    // whether the panel must have been up before the lobby loaded.
    struct Case {
        float masterAt;
        bool panelShown;
    };
    // The two times lie 0.1 s either side of the 5 s limit, so a shift of the limit by more than
    // that fails one of the cases.
    for (const Case& c : {Case{4.9f, false}, Case{5.1f, true}}) {
        Game& g = game();
        g.world.loadSceneNow("Loading");
        Node* panel = g.world.findObjectOfType<noconectt>()->failconnect.get();
        serving_ = false;  // the server answers nothing until then
        // Coarse steps of 0.05 s stop just short of the chosen time: for 4.9 the loop ends at the
        // first frame at or past 4.85. The wait after it uses steps of 0.0002 s, so that
        // connecting takes up hardly any world time.
        pumpUntil([&] { return g.world.time().time >= c.masterAt - 0.05f; }, 5000, 0.05f);
        serving_ = true;
        bool panelSeen = false;
        ASSERT_TRUE(pumpUntil(
            [&] {
                // The panel belongs to the Loading scene, so the scene name is tested first and
                // the pointer is not followed once the lobby has replaced it. The flag is sticky,
                // as the panel may be up for just part of the wait.
                panelSeen = panelSeen || (g.scene() == "Loading" && panel->activeSelf());
                return g.scene() == "Rooms";
            },
            5000, 0.0002f))
            << c.masterAt;
        EXPECT_EQ(panelSeen, c.panelShown) << c.masterAt;
        EXPECT_LT(g.world.time().time, c.masterAt + 0.1f) << "reached quickly once served";
        // Dropping the game gives the next case a new world whose clock starts afresh; g and panel
        // must not be used after this.
        games_.clear();
    }
}

TEST_F(Connection, TheLobbySaysHowManyPlayersAreOnlineOnceAndEnteringTheMenuDisconnects) {
    Game& a = inLobby();
    Game& b = inLobby();
    // Frames pass here so that a label which did refresh itself would have moved from 1 to 2
    // before the checks.
    pumpFor(100);
    // b's label counted both; a's was set before b came and stays as it was.
    EXPECT_EQ(b.world.find("usersonline")->getComponent<Text>()->text, "2 ONLINE");
    EXPECT_EQ(a.world.find("usersonline")->getComponent<Text>()->text, "1 ONLINE");
    a.world.loadSceneNow("Menu");
    // Nothing is pumped between the scene load and this check, so the menu has to disconnect as
    // part of loading.
    EXPECT_EQ(a.rooms().state(), net::ConnectionState::Disconnected);
    // Entering "Loading" again finds it disconnected and connects.
    a.world.loadSceneNow("Loading");
    EXPECT_TRUE(pumpUntil([&] { return a.scene() == "Rooms"; }));
}

// A service whose statistics the test sets.
struct CountingService : net::RoomService {
    // Writes the base class's statistics directly, so the counts can change with no server or
    // connection behind them.
    void set(const net::Statistics& s) { statistics_ = s; }
};

TEST(OnlineStatus, UsersOnlineShowsTheCountAtActivationAndStserTheServicesFourCounts) {
    World world;
    // The world takes ownership of the service, and install hands back a reference to the base
    // type. The cast down is valid because the object passed in is a CountingService; the pointer
    // kept here does not own it.
    auto* service = static_cast<CountingService*>(
        &net::RoomServiceSystem::install(world, std::make_unique<CountingService>()));
    RoomServiceStatistics::install(world, *service);
    // The order is connected, out of rooms, in rooms, live rooms, as the text expected further
    // down shows. The first is the sum of the next two: 12 + 25 = 37.
    service->set({37, 12, 25, 6});
    Node* n = world.createRoot("Status");
    // The node is inactive while its parts are put together, because usersonline writes its label
    // on activation and needs txt set by then.
    n->setActive(false);
    auto* users = n->addComponent<usersonline>();
    users->txt = n->addComponent<Text>();
    n->setActive(true);
    EXPECT_EQ(users->txt->text, "37 ONLINE");
    // A new count and a further frame leave the label at 37, which shows that it is read once and
    // not followed.
    service->set({40, 0, 0, 0});
    world.advanceFrame(1.0f / 60);
    EXPECT_EQ(users->txt->text, "37 ONLINE");

    // The engine-side interface is backed by the same service and reads it at the time of the
    // call, so it gives 40 although the label still says 37.
    ASSERT_NE(world.service<RoomStatistics>(), nullptr);
    const RoomCounts c = world.service<RoomStatistics>()->counts();
    EXPECT_EQ(c.playersConnected, 40);
    service->set({37, 12, 25, 6});
    Node* panel = world.createRoot("Stats");
    panel->setActive(false);
    auto* st = panel->addComponent<stser>();
    st->txt = panel->addComponent<Text>();
    panel->setActive(true);
    EXPECT_EQ(st->txt->text,
              "CONNECTED PLAYERS:\n37\n\nPLAYERS OUT OF ROOMS:\n12\n\nPLAYERS IN ROOMS:\n25\n\nLIVE ROOMS:\n6");
}

TEST(OnlineStatus, PingShowsFiftyFirstThenValuesFromFiftyToEightyColouredAtSixty) {
    World world;
    Node* n = world.createRoot("Ping");
    auto* p = n->addComponent<ping>();
    p->pingtext = n->addComponent<Text>();
    world.advanceFrame(0.1f);
    EXPECT_EQ(p->pingtext->text, "50");
    EXPECT_EQ(p->pingtext->color, p->color1);
    bool low = false, high = false;
    // A negative timi makes the next frame draw a new value, so each pass is one draw. With 31
    // possible values, 2000 draws make it very unlikely that either end is missed.
    for (int i = 0; i < 2000; ++i) {
        p->timi = -1;
        world.advanceFrame(0.01f);
        ASSERT_GE(p->pingval, 50);
        ASSERT_LE(p->pingval, 80);
        ASSERT_EQ(p->pingtext->text, std::to_string(p->pingval));
        low = low || p->pingval == 50;
        high = high || p->pingval == 80;
    }
    EXPECT_TRUE(low && high) << "both ends are drawn";
    // A new value every 5 s of frame time, not sooner.
    p->timi = 5;
    const int shown = p->pingval;
    // 49 frames of 0.1 s use up 4.9 of the 5 seconds, so the value must still be the old one.
    for (int i = 0; i < 49; ++i) world.advanceFrame(0.1f);
    EXPECT_EQ(p->pingval, shown);
    // About 0.1 s of the countdown is left and the two frames here use 0.02 s of it, so the values
    // set by hand are not redrawn. 60 still has the first colour and 61 is the lowest with the
    // second.
    for (const auto& [value, first] : {std::pair{60, true}, std::pair{61, false}}) {
        p->pingval = value;
        world.advanceFrame(0.01f);
        EXPECT_EQ(p->pingtext->color, first ? p->color1 : p->color2) << value;
    }
}

TEST(OnlineMap, OnlyMapCodesOneToFourWithATemplatePlaceAMap) {
    for (const auto& [code, placed] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}, {4, true}, {5, false}}) {
        World world;
        // The code goes into the profile before the node is activated, since onlinemap picks its
        // map on activation.
        profile::keys::mapacode.set(world.profile(), code);
        Node* n = world.createRoot("Maps");
        n->setActive(false);
        auto* m = n->addComponent<onlinemap>();
        const auto map = [](const char* name) {
            // The inner lambda captures name by value because it runs later, when the outer call's
            // parameter is gone.
            return Template{name, [name](World&) {
                                auto root = Node::create(name);
                                root->transform().setPosition({3, 0, 4});
                                return root;
                            }};
        };
        m->mapaisla = map("Isla");
        m->mapacity = map("City");
        m->mapahigh = map("High");  // 3 has no template laid out
        n->setActive(true);
        const char* names[] = {"", "Isla", "City", "Puerto", "High", ""};
        // The names are indexed by map code. Codes 0 and 5 skip the look-up, so the blank entries
        // are not searched for; code 3 is looked up and must give null.
        Node* built = code >= 1 && code <= 4 ? world.find(names[code]) : nullptr;
        EXPECT_EQ(built != nullptr, placed) << code;
        // The root count catches a map built under an unexpected name: "Maps" alone makes one, a
        // placed map makes two.
        EXPECT_EQ(world.roots().size(), placed ? 2u : 1u) << code;
        if (built) {
            EXPECT_EQ(built->transform().position(), Vec3(3, 0, 4)) << "at the template's own pose";
        }
    }
}

TEST_F(Connection, LeavingLoadsTheMenuAtOnceAlsoAfterTheConnectionIsLostWhichIsLogged) {
    for (const bool lose : {false, true}) {
        Game& g = inLobby();
        ASSERT_TRUE(enter(g, lose ? "lost" : "kept", "create"));
        EXPECT_EQ(g.world.find("romnam")->getComponent<Text>()->text, lose ? "lost" : "kept");
        // Capturing starts once the player is in the room, so messages from connecting are not in
        // it.
        log::Capture log;
        if (lose) {
            server_.reset();  // the server goes; the client notices within its timeout
            SetUp();
            ASSERT_TRUE(pumpUntil([&] { return g.rooms().state() == net::ConnectionState::Disconnected; }, 15000));
            EXPECT_TRUE(log.contains("Room service: connection lost: ")) << log.text();
        }
        auto* exit = g.world.findObjectOfType<exitmenu>();
        exit->activeexit();
        EXPECT_TRUE(exit->exitmen->activeSelf());
        // The scene changes with the next frame. One frame without pumping the network is
        // therefore enough to show that leaving does not wait for an answer.
        exit->leeaverom();
        g.world.advanceFrame(1.0f / 60);
        EXPECT_EQ(g.scene(), "Menu") << "without waiting for the service";
        EXPECT_EQ(g.rooms().state(), net::ConnectionState::Disconnected);
        games_.clear();
    }
}

// The server goes while the player is online: whichever online scene is up says so within the
// client's timeout, the profile keeps all it held, and Play reaches the server once it is back.
TEST_F(Connection, LosingTheServerShowsConnlostInTimeAndPlayReachesItAgain) {
    for (const char* where : {"Rooms", "Online"}) {
        SCOPED_TRACE(where);
        Game& g = inLobby();
        // A value set by hand marks the profile, so a reset or reload of it during the loss would
        // show.
        keys::numgem.set(g.world.profile(), 7);
        if (std::string(where) == "Online") {
            ASSERT_TRUE(enter(g, "ride", "create"));
        }
        Node* panel = connlost(g.world);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf());
        const std::string name = keys::username.get(g.world.profile());
        // The port is noted while the server still exists, because its successor must listen on
        // the same one for the client to find it.
        const std::uint16_t port = server_->port();
        serving_ = false;
        server_.reset();  // gone without a word, as a crashed server
        const auto lostAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(pumpUntil([&] { return panel->activeSelf(); }, 4000));
        const auto took = std::chrono::steady_clock::now() - lostAt;
        // Real time is measured, with 300 ms on top of the client's timeout for the frames needed
        // to notice the loss and show the panel. The 4000 above is just the limit for the wait.
        EXPECT_LE(took, std::chrono::milliseconds(RoomSession::of(g.world)->settings.timeoutMs + 300));
        EXPECT_EQ(g.scene(), where);
        EXPECT_NE(panel->findChild("Hint")->getComponent<Text>()->text.find("connection to the room service was lost"),
                  std::string::npos);
        EXPECT_EQ(keys::numgem.get(g.world.profile()), 7);
        EXPECT_EQ(keys::username.get(g.world.profile()), name);

        startServer(port);
        tap(g.world, "connlostmenu");
        ASSERT_TRUE(pumpUntil([&] { return g.scene() == "Menu"; }));
        g.world.loadScene("Loading");
        ASSERT_TRUE(pumpUntil([&] { return g.scene() == "Rooms" && g.rooms().inLobby(); }));
        // The panel is looked up again because the earlier pointer belonged to a scene that has
        // since been replaced. A loss that has been recovered from must not show in the new lobby.
        EXPECT_FALSE(connlost(g.world)->activeSelf());
        games_.clear();
    }
}

TEST_F(Connection, EveryOnlineSceneHoldsTheConnlostPanelHiddenAndALossBeforeItStartsShowsIt) {
    Game& g = game();
    for (const char* scene : {"Loading", "Rooms", "Online"}) {
        // The scenes are loaded directly, one after another, with no loss so far, so the panel
        // must exist and stay hidden in each.
        g.world.loadSceneNow(scene);
        Node* panel = connlost(g.world);
        ASSERT_NE(panel, nullptr) << scene;
        EXPECT_FALSE(panel->activeSelf()) << scene;
        EXPECT_NE(panel->findChild("connlostmenu"), nullptr) << scene;
    }
    // Lost on the way into the lobby (between the master server and the scene): the lobby says so.
    g.world.loadSceneNow("Loading");
    // Stops as soon as the client is connected, so that the server can be taken away before the
    // lobby scene loads.
    ASSERT_TRUE(pumpUntil([&] { return g.rooms().isConnected(); }));
    serving_ = false;
    server_.reset();
    // The session remembers the loss across the scene change. That is how a panel that did not
    // exist when the link broke can still show it after its scene's first frame.
    ASSERT_TRUE(pumpUntil([&] { return RoomSession::of(g.world)->lost(); }, 4000));
    g.world.loadSceneNow("Rooms");
    g.world.advanceFrame(1.0f / 60);
    EXPECT_TRUE(connlost(g.world)->activeSelf());
}

TEST(ExitMenu, QuitLogsFirstThenEndsTheGame) {
    World world;
    auto* exit = world.createRoot("Exit")->addComponent<exitmenu>();
    log::Capture log;
    exit->QuitGame();
    EXPECT_TRUE(log.contains("Quitting game..."));
    // Quitting sets a request on the world and does not end the process, so the test can go on and
    // check it.
    EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace dl::test
