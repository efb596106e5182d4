// The room service a game World gets: the settings that say where it is, and the local service
// two games on one machine meet in with no set-up, and where the ride puts its chat.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <thread>

#include "content/GameSetup.h"
#include "content/common/ContentPaths.h"
#include "content/common/GameSettings.h"
#include "content/online/OnlineRooms.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/InputField.h"
#include "rider/SimpleSpinner.h"
#include "server/RoomServer.h"
#include "support/FreePort.h"

namespace dl {
namespace {

TEST(RoomsSettings, TheShippedFileUsesTheLocalServiceAndOverridesAreChecked) {
    GameSettings s;
    std::string error;
    ASSERT_TRUE(readGameSettings(contentPath("settings.json"), s, error)) << error;
    EXPECT_EQ(s.rooms.server, "");
    EXPECT_EQ(s.rooms.localPort, 5056);
    struct Case {
        const char* line;
        bool ok;
    };
    for (const Case& c : {Case{"rooms.server=127.0.0.1:6000", true},
                          {"rooms.server=", true},
                          {"rooms.server=::1:7", true},
                          {"rooms.server=localhost", false},
                          {"rooms.server=host:0", false},
                          {"rooms.server=h:70000", false},
                          {"rooms.appId=dirt-line_2", true},
                          {"rooms.appId=two words", false},
                          {"rooms.region=eu", true},
                          {"rooms.region=a-region-name-too-long", false},
                          {"rooms.localPort=6001", true},
                          {"rooms.localPort=0", false},
                          {"rooms.localPort=1.5", false},
                          {"rooms.localPort=x", false}}) {
        GameSettings o;
        EXPECT_EQ(applyGameSetting(c.line, o, error), c.ok) << c.line << " " << error;
    }
    GameSettings o;
    ASSERT_TRUE(applyGameSetting("rooms.localPort=6001", o, error));
    EXPECT_EQ(o.rooms.localPort, 6001);
    ASSERT_FALSE(applyGameSetting("rooms.appId=my secret", o, error));
    EXPECT_EQ(error.find("secret"), std::string::npos) << "the value is not repeated";
}

using test::freePort;

// Frames in every world, in turn, until `done`; false after five seconds.
template <class Done>
bool pumpWorldsUntil(std::initializer_list<World*> worlds, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int n = 0; n < 20000 && std::chrono::steady_clock::now() < until; ++n) {
        for (World* w : worlds) w->advanceFrame(1.0f / 60);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(LocalRooms, TwoGamesWithNoServerConfiguredMeetInOneRoom) {
    GameSettings settings;
    settings.rooms.localPort = freePort();
    World a, b;
    for (World* w : {&a, &b}) {
        setupGameWorld(*w, settings);
        w->loadSceneNow("Loading");
    }
    const auto pumpUntil = [&](auto done) { return pumpWorldsUntil({&a, &b}, done); };
    ASSERT_TRUE(pumpUntil([&] { return a.sceneName() == "Rooms" && b.sceneName() == "Rooms"; }));
    // The first to connect serves; the other found the port taken and joined it.
    EXPECT_TRUE(a.service<LocalRoomHost>()->serving());
    EXPECT_FALSE(b.service<LocalRoomHost>()->serving());

    const auto type = [](World& w, const char* field, const char* text) {
        UiSystem::install(w).type(*w.find(field)->getComponent<InputField>(), text);
    };
    const auto press = [](World& w, const char* name) { w.find(name)->getComponent<Button>()->onClick.invoke(); };
    type(a, "joinInput", "home");
    press(a, "create");
    ASSERT_TRUE(pumpUntil([&] { return a.sceneName() == "Online"; }));
    type(b, "joinInput", "home");
    press(b, "join");
    auto& ra = *a.service<net::RoomService>();
    auto& rb = *b.service<net::RoomService>();
    ASSERT_TRUE(pumpUntil([&] { return b.sceneName() == "Online" && ra.players().size() == 2; }));
    EXPECT_EQ(rb.room().name, "home");
    EXPECT_EQ(rb.players().size(), 2u);
}

}  // namespace
}  // namespace dl

namespace dl {
namespace {

TEST(LoadingScene, ItsSpinnerTurnsOneTurnASecondClockwise) {
    // A server that never answers, so the scene waits however fast loopback is.
    GameSettings settings;
    settings.rooms.server = "127.0.0.1:" + std::to_string(freePort());
    World w;
    setupGameWorld(w, settings);
    w.loadSceneNow("Loading");
    for (int i = 0; i < 15; ++i) w.advanceFrame(1.0f / 60);  // a quarter second into the wait
    ASSERT_GT(w.time().time, 0.2);
    Node* n = w.find("Spinner");
    ASSERT_TRUE(n);
    auto* spinner = n->getComponent<SimpleSpinner>();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->RotationSpeed, 1);
    for (float speed : {1.0f, 0.5f, 2.0f}) {
        spinner->RotationSpeed = speed;
        spinner->frameTick();
        const float phase = float(std::fmod(double(speed) * w.time().time + 1.0, 1.0));
        const Vec3 up = quatFromEuler(0, 0, -360 * phase) * vec3::up;
        EXPECT_NEAR(glm::length(n->transform().up() - up), 0, 1e-4f) << speed;
    }
}

// In the ride, the chat's button, and its panel when open, lie clear of every other piece on
// screen: the room's name and player count, the gear and speed, the menu and the ride controls.
TEST(OnlineChatLayout, TheChatButtonAndPanelOverlapNoOtherPiece) {
    GameSettings settings;
    settings.rooms.localPort = freePort();
    World w;
    setupGameWorld(w, settings);
    w.loadSceneNow("Loading");
    const auto pumpUntil = [&](auto done) { return pumpWorldsUntil({&w}, done); };
    ASSERT_TRUE(pumpUntil([&] { return w.sceneName() == "Rooms"; }));
    UiSystem::install(w).type(*w.find("joinInput")->getComponent<InputField>(), "home");
    w.find("create")->getComponent<Button>()->onClick.invoke();
    ASSERT_TRUE(pumpUntil([&] { return w.sceneName() == "Online" && w.find("Respw"); }));
    Node* chatCanvas = w.find("ChatCanvas");
    ASSERT_TRUE(chatCanvas);
    const auto check = [&](std::initializer_list<const char*> names) {
        w.advanceFrame(1.0f / 60);
        for (const char* name : names) {
            const Node* piece = w.find(name);
            ASSERT_TRUE(piece && piece->activeInHierarchy()) << name;
            const Widget::Rect r = piece->getComponent<Widget>()->layoutRect();
            for (const Widget* other : w.objectsOfType<Widget>()) {
                const Node& n = other->node();
                // A button's own Image is drawn as its face, inside the button's rectangle.
                const bool face = dynamic_cast<const Image*>(other) && n.getComponent<Button>();
                if (face || !n.activeInHierarchy() ||
                    n.getComponentInParent<Canvas>() == chatCanvas->getComponent<Canvas>())
                    continue;
                const Widget::Rect o = other->layoutRect();
                const bool apart = r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
                EXPECT_TRUE(apart) << name << " overlaps " << n.name();
            }
        }
    };
    check({"openboton"});
    w.find("openboton")->getComponent<Button>()->onClick.invoke();
    check({"closeboton", "chat"});
}

}  // namespace
}  // namespace dl
