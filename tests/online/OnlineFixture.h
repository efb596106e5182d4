#pragma once
// Game Worlds set up as the game sets itself up, against a real room server on a loopback port
// the system picks, all pumped on the test's thread with a bounded count and time.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/GameSetup.h"
#include "content/common/GameSettings.h"
#include "content/online/GameRoomRules.h"
#include "online/RoomSession.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/InputField.h"
#include "profile/ProfileKeys.h"
#include "profile/VehicleKinds.h"
#include "server/RoomServer.h"
#include "support/Tap.h"

namespace dl::test {

struct Game {
    World world;
    explicit Game(const GameSettings& settings) {
        setupGameWorld(world, settings);
        // A stand-in menu: the online scenes lead back to it.
        world.registerScene("Menu", [](World& w) { w.createRoot("MenuStandIn"); });
    }
    net::RoomService& rooms() { return *world.service<net::RoomService>(); }
    const std::string& scene() const { return world.sceneName(); }
    int players() { return static_cast<int>(rooms().players().size()); }
    void type(const std::string& field, const std::string& text) {
        Node* n = world.find(field);
        ASSERT_NE(n, nullptr) << field;
        UiSystem::install(world).type(*n->getComponent<InputField>(), text);
    }
};

class OnlineFixture : public ::testing::Test {
protected:
    void SetUp() override { startServer(); }

    // A server with the game's own rules, quick with its lists, on this port (0: the system's pick).
    void startServer(std::uint16_t port = 0) {
        server::ServerSettings s;
        applyGameRoomRules(s);
        s.port = port;
        s.roomListIntervalMs = 20;
        s.statisticsIntervalMs = 20;
        server_ = std::make_unique<server::RoomServer>(s);
        std::string error;
        ASSERT_TRUE(server_->start(&error)) << error;
        serving_ = true;
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(server_->port()); }

    // A game with the server configured, in "Loading" with this map's name ("" leaves the key unset).
    Game& game(const std::string& onlinemap = "") {
        GameSettings s;
        s.rooms.server = address();
        auto& g = *games_.emplace_back(std::make_unique<Game>(s));
        if (!onlinemap.empty()) profile::keys::onlinemap.set(g.world.profile(), onlinemap);
        RoomSession::of(g.world)->settings.timeoutMs = 1000;
        return g;
    }

    Game& inLobby(const std::string& onlinemap = "") {
        Game& g = game(onlinemap);
        g.world.loadSceneNow("Loading");
        EXPECT_TRUE(pumpUntil([&] { return g.scene() == "Rooms" && g.rooms().inLobby(); }));
        pumpFor(100);  // the first room list
        return g;
    }

    // Types the room's name, taps create or join, and tells whether the ride scene came.
    bool enter(Game& g, const std::string& room, const std::string& button = "join", int timeoutMs = 3000) {
        g.type("joinInput", room);
        tap(g.world, button);
        return pumpUntil([&] { return g.scene() == "Online"; }, timeoutMs);
    }

    void serve() {
        if (serving_) server_->poll(0);
    }

    // Frames of dt for every game and the server, until done, at most timeoutMs of real time.
    template <class F>
    bool pumpUntil(F done, int timeoutMs = 5000, float dt = 1.0f / 60) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (int n = 0; n < 100000; ++n) {
            serve();
            for (auto& g : games_) g->world.advanceFrame(dt);
            if (done()) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void pumpFor(int ms) {
        pumpUntil([] { return false; }, ms);
    }

    void TearDown() override {
        games_.clear();
        server_.reset();
    }

    std::unique_ptr<server::RoomServer> server_;
    std::vector<std::unique_ptr<Game>> games_;
    bool serving_ = true;
};

}  // namespace dl::test
