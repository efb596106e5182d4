/*
 * Runs a room server, its clients and raw peers in one process and on one thread, so a test reads
 * as a plain sequence of requests and waits. startServer must come first, because connecting,
 * opening a raw peer and pumping use the server it makes. The helpers that wait go through
 * pumpUntil, which repeats pumpOnce until a condition on the clients' state or on their Recorder
 * holds. Neither the server nor a client is serviced between those passes, so a test can check
 * what a call did at once before it pumps again.
 */
#pragma once
// A real room server on a loopback port the system picks, real clients, and a raw peer that
// speaks the wire directly, all pumped on the test's thread with a bounded count and time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/RoomClient.h"
#include "platform/net/Transport.h"
#include "server/HostileClient.h"
#include "server/RoomServer.h"

namespace dl::test {

using namespace dl::net;

// Everything a client was told, for assertions.
struct Recorder : RoomListener {
    // The counts only grow, so a wait for a second event of a kind must compare with the earlier
    // count, not with zero.
    int connectedToMaster = 0, joinedLobby = 0, roomListUpdates = 0, created = 0, joined = 0, left = 0;
    int disconnected = 0;
    std::string disconnectedBecause;
    std::vector<RoomInfo> rooms;
    std::vector<Refusal> joinFailures;
    std::vector<Refusal> refusals;
    std::vector<NetObject> createdObjects;
    std::vector<ObjectId> destroyedObjects;
    std::vector<std::pair<ActorId, PropertyTable>> propertyChanges;
    std::vector<ActorId> entered, leftPlayers;

    void onConnectedToMaster() override { ++connectedToMaster; }
    void onDisconnected(std::string_view why) override {
        ++disconnected;
        disconnectedBecause = why;
    }
    void onJoinedLobby() override { ++joinedLobby; }
    void onRoomListUpdate(const std::vector<RoomInfo>& r) override {
        rooms = r;
        ++roomListUpdates;
    }
    void onCreatedRoom() override { ++created; }
    void onJoinedRoom() override { ++joined; }
    void onCreateRoomFailed(Refusal r, std::string_view) override { joinFailures.push_back(r); }
    void onJoinRoomFailed(Refusal r, std::string_view) override { joinFailures.push_back(r); }
    void onJoinRandomFailed(Refusal r, std::string_view) override { joinFailures.push_back(r); }
    void onLeftRoom() override { ++left; }
    void onPlayerEntered(const Player& p) override { entered.push_back(p.actor); }
    void onPlayerLeft(const Player& p) override { leftPlayers.push_back(p.actor); }
    void onPlayerPropertiesChanged(const Player& p, const PropertyTable& t) override {
        propertyChanges.push_back({p.actor, t});
    }
    void onObjectCreated(const NetObject& o) override { createdObjects.push_back(o); }
    void onObjectDestroyed(const NetObject& o) override { destroyedObjects.push_back(o.id); }
    void onRefused(Refusal r, std::string_view) override { refusals.push_back(r); }

    // Points into rooms, so the result is good only until the next list update assigns that
    // vector; null when no room has the name.
    const RoomInfo* listed(std::string_view name) const {
        for (const RoomInfo& r : rooms)
            if (r.name == name) return &r;
        return nullptr;
    }
};

struct TestClient {
    RoomClient client;
    Recorder events;
    // The client is given the address of events, so a TestClient must stay where it was made; the
    // fixture holds it by unique_ptr.
    TestClient() { client.addListener(&events); }
    ~TestClient() { client.removeListener(&events); }
};

class RoomFixture : public ::testing::Test {
public:
    using Settings = server::ServerSettings;
    static Settings testSettings() {
        server::ServerSettings s;
        s.port = 0;
        s.host = "127.0.0.1";
        s.peerTimeoutMs = 1000;
        s.roomListIntervalMs = 20;
        s.statisticsIntervalMs = 20;
        s.allowedTemplates = {"SMX", "KART"};
        s.chatMethod = "SendMessage";
        s.chatOpen = "<b>";
        s.chatClose = ":</b>";
        // Every client of these tests comes from 127.0.0.1, as players behind one router would;
        // the budget one address shares is tested on its own.
        s.addressMessagesPerSecond = 1e6;
        s.addressBytesPerSecond = 1e9;
        s.addressJoinsPerSecond = 1e4;
        s.addressJoinBurst = 1e4;
        s.maxRoomsPerAddress = 1000;
        return s;
    }

protected:
    void startServer(server::ServerSettings s = testSettings()) {
        server = std::make_unique<server::RoomServer>(s);
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
        ASSERT_NE(server->port(), 0);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(server->port()); }

    // A client connected and on the master server under this game version.
    TestClient& connect(const std::string& version = "0.1", const std::string& nickname = "",
                        std::string serverAddress = "", std::uint32_t timeoutMs = 1000) {
        // The pointer, not the client, sits in the vector, so the returned reference survives
        // later calls that grow it.
        auto& c = *clients.emplace_back(std::make_unique<TestClient>());
        // At 20 writes a second a state is due every 50 ms; the tests that check stamps and
        // spacing count on this.
        c.client.setSendRate(100);
        c.client.setStreamWriteRate(20);
        c.client.setNickname(nickname);
        RoomSettings rs;
        rs.serverAddress = serverAddress.empty() ? address() : serverAddress;
        rs.timeoutMs = timeoutMs;
        EXPECT_TRUE(c.client.connect(rs));
        c.client.setGameVersion(version);
        EXPECT_TRUE(pumpUntil([&] { return c.events.connectedToMaster > 0; }, 10000));
        return c;
    }

    // A hostile client connected (not yet welcomed) from this loopback address.
    HostileClient& opened(const std::string& from = "127.0.0.1") {
        auto& p = *raws.emplace_back(std::make_unique<HostileClient>());
        EXPECT_TRUE(p.open(server->port(), from));
        EXPECT_TRUE(pumpUntil([&] { return p.connected; }));
        return p;
    }

    // One that has said hello.
    HostileClient& raw(const std::string& version = "0.1", const std::string& nickname = "raw",
                       const std::string& from = "127.0.0.1") {
        HostileClient& p = opened(from);
        p.send(HostileClient::hello(version, nickname));
        return p;
    }

    void rawJoin(HostileClient& p, const std::string& room) {
        p.send(HostileClient::named(Op::JoinRoom, room));
        EXPECT_TRUE(pumpUntil([&] { return p.actor != 0; }));
    }

    // Pumps server and clients until the condition holds, at most timeoutMs.
    template <class F>
    bool pumpUntil(F done, int timeoutMs = 3000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // One pass runs before the first check, so a condition that already holds still costs a
        // pass. The condition is tested before the clock, so a success in the last pass counts
        // even if it ran late.
        for (int n = 0; n < 200000; ++n) {
            pumpOnce();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > until) return false;
        }
        return false;
    }

    void pumpFor(int ms) {
        // The condition never holds, so the time runs out, and the false that comes back means
        // nothing.
        pumpUntil([] { return false; }, ms);
    }

    void pumpOnce() {
        // The server reads first, so what the clients send in this pass is read in the next one at
        // the earliest. Its wait of up to 1 ms keeps the loop from spinning.
        server->poll(1);
        if (pumpAlso) pumpAlso();
        // A callback run from here must not call connect: growing the vector would break this
        // loop's iterators.
        for (auto& c : clients) c->client.service();
        for (auto& p : raws) p->pump();
    }

    // Creates a room and waits until the creator is in it.
    void create(TestClient& c, const std::string& name, RoomOptions options = {}) {
        ASSERT_TRUE(c.client.createRoom(name, options));
        ASSERT_TRUE(pumpUntil([&] { return c.client.inRoom(); })) << "room " << name;
    }

    bool join(TestClient& c, const std::string& name) {
        if (!c.client.joinRoom(name)) return false;
        // A refusal ends the wait as soon as a success does, since both leave JoiningRoom; inRoom
        // then tells them apart.
        pumpUntil([&] { return c.client.state() != ConnectionState::JoiningRoom; });
        return c.client.inRoom();
    }

    void TearDown() override {
        // Clients and raw peers go while the server still exists. Nothing is pumped here, since
        // handlers set by a test may refer to its locals, which are gone by now.
        clients.clear();
        raws.clear();
        server.reset();
    }

    std::unique_ptr<server::RoomServer> server;
    std::vector<std::unique_ptr<TestClient>> clients;
    std::vector<std::unique_ptr<HostileClient>> raws;
    std::function<void()> pumpAlso;  // anything else between clients and server
};

}  // namespace dl::test
