/*
 * Runs a room server and its peers in one thread, so a test moves traffic only by pumping.
 * startServer must come first, as connect, raw and address all ask the running server for its
 * port. Each pass of pumpOnce polls the server, then services clients and raw peers, and pumpUntil
 * repeats passes until a condition on a Recorder or RawPeer holds. Peers are held by unique_ptr,
 * so the references handed to tests outlive growth of the vectors. TearDown destroys the peers
 * before the server.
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
#include "server/RoomServer.h"

namespace dl::test {

using namespace dl::net;

// Everything a client was told, for assertions.
struct Recorder : RoomListener {
    int connectedToMaster = 0, joinedLobby = 0, roomListUpdates = 0, created = 0, joined = 0, left = 0;
    int disconnected = 0;
    std::vector<RoomInfo> rooms;
    // Failures to create, to join and to join at random share this list, in the order they came.
    std::vector<Refusal> joinFailures;
    std::vector<Refusal> refusals;
    // Whole copies taken at the moment of the callback, so they can still be inspected after the
    // client has dropped the object.
    std::vector<NetObject> createdObjects;
    std::vector<ObjectId> destroyedObjects;
    std::vector<std::pair<ActorId, PropertyTable>> propertyChanges;
    std::vector<ActorId> entered, leftPlayers;

    void onConnectedToMaster() override { ++connectedToMaster; }
    void onDisconnected(std::string_view) override { ++disconnected; }
    void onJoinedLobby() override { ++joinedLobby; }
    // Replaces the list instead of merging, so rooms holds the latest update alone.
    void onRoomListUpdate(const std::vector<RoomInfo>& r) override { rooms = r; ++roomListUpdates; }
    void onCreatedRoom() override { ++created; }
    void onJoinedRoom() override { ++joined; }
    void onCreateRoomFailed(Refusal r, std::string_view) override { joinFailures.push_back(r); }
    void onJoinRoomFailed(Refusal r, std::string_view) override { joinFailures.push_back(r); }
    void onJoinRandomFailed(Refusal r, std::string_view) override { joinFailures.push_back(r); }
    void onLeftRoom() override { ++left; }
    void onPlayerEntered(const Player& p) override { entered.push_back(p.actor); }
    void onPlayerLeft(const Player& p) override { leftPlayers.push_back(p.actor); }
    void onPlayerPropertiesChanged(const Player& p, const PropertyTable& t) override { propertyChanges.push_back({p.actor, t}); }
    void onObjectCreated(const NetObject& o) override { createdObjects.push_back(o); }
    void onObjectDestroyed(const NetObject& o) override { destroyedObjects.push_back(o.id); }
    void onRefused(Refusal r, std::string_view) override { refusals.push_back(r); }

    // The pointer leads into rooms and dies with the next list update; null means the room is not
    // listed.
    const RoomInfo* listed(std::string_view name) const {
        for (const RoomInfo& r : rooms)
            if (r.name == name) return &r;
        return nullptr;
    }
};

struct TestClient {
    RoomClient client;
    Recorder events;
    TestClient() { client.addListener(&events); }
    // events is declared after client and so is destroyed first; unregistering here keeps the
    // client from holding a pointer to a dead recorder.
    ~TestClient() { client.removeListener(&events); }
};

// A peer that writes whatever the test hands it, as a hostile or broken client would.
struct RawPeer {
    Transport transport;
    PeerId server = 0;
    bool connected = false, gone = false;
    // Stays 0 until a Joined message has been read, which is what rawJoin waits for.
    ActorId actor = 0;
    // Every message in order of arrival, never emptied here, so a test can walk it with its own
    // index.
    std::vector<std::vector<std::uint8_t>> received;

    // Flushes at once, so the message does not wait for the next pump.
    void send(const Writer& w, bool stream = false) {
        transport.send(server, stream ? kStreamChannel : kReliableChannel, w.bytes(), !stream);
        transport.flush();
    }
    void pump() {
        TransportEvent e;
        // Drains all that is pending; the zero timeout keeps a quiet peer from holding up the
        // pass.
        while (transport.poll(e, 0)) {
            if (e.kind == TransportEvent::Kind::Connected) connected = true;
            if (e.kind == TransportEvent::Kind::Disconnected) gone = true;
            if (e.kind != TransportEvent::Kind::Received) continue;
            received.emplace_back(e.data.begin(), e.data.end());
            Reader r(e.data);
            std::uint8_t op;
            bool created;
            RoomInfo info;
            RoomOptions options;
            // The fields must be read in wire order to reach the actor number behind them; if an
            // earlier one fails to read, actor keeps its old value.
            if (r.readHeader(op) && static_cast<Op>(op) == Op::Joined && r.readBool(created) &&
                readRoomInfo(r, info) && readRoomOptions(r, options))
                r.readInt32(actor);
        }
    }
    // Searches the whole history, so a refusal from an earlier step of the test counts as well.
    bool sawRefusal(Refusal code) const {
        for (const auto& b : received) {
            Reader r(b);
            std::uint8_t op;
            std::int32_t c;
            if (r.readHeader(op) && static_cast<Op>(op) == Op::Refused && r.readInt32(c) && c == static_cast<std::int32_t>(code))
                return true;
        }
        return false;
    }
};

class RoomFixture : public ::testing::Test {
public:
    using Settings = server::ServerSettings;
    // Short times keep tests quick: a silent peer is given up after about a second, and lists and
    // statistics go out every 20 ms. Templates other than the two named here are refused.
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
        return s;
    }

protected:
    void startServer(server::ServerSettings s = testSettings()) {
        server = std::make_unique<server::RoomServer>(s);
        std::string error;
        // A failed ASSERT leaves only this function, so the calling test carries on unless it
        // checks for itself.
        ASSERT_TRUE(server->start(&error)) << error;
        ASSERT_NE(server->port(), 0);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(server->port()); }

    // A client connected and on the master server under this game version.
    TestClient& connect(const std::string& version = "0.1", const std::string& nickname = "",
                        std::string serverAddress = "", std::uint32_t timeoutMs = 1000) {
        auto& c = *clients.emplace_back(std::make_unique<TestClient>());
        c.client.setSendRate(100);
        c.client.setStreamWriteRate(20);
        c.client.setNickname(nickname);
        RoomSettings rs;
        // An empty address means this fixture's server; a test may pass another to put something
        // in between.
        rs.serverAddress = serverAddress.empty() ? address() : serverAddress;
        rs.timeoutMs = timeoutMs;
        EXPECT_TRUE(c.client.connect(rs));
        c.client.setGameVersion(version);
        EXPECT_TRUE(pumpUntil([&] { return c.events.connectedToMaster > 0; }, 10000));
        return c;
    }

    RawPeer& raw(const std::string& version = "0.1", const std::string& nickname = "raw") {
        auto& p = *raws.emplace_back(std::make_unique<RawPeer>());
        std::string error;
        EXPECT_TRUE(p.transport.open({}, &error)) << error;
        p.server = p.transport.connect("127.0.0.1", server->port(), &error);
        EXPECT_TRUE(pumpUntil([&] { return p.connected; }));
        // The field order is the wire's: a string, the version, a string, the nickname, then a
        // property table. No answer is awaited before returning.
        Writer hello(static_cast<std::uint8_t>(Op::Hello));
        hello.writeString("");
        hello.writeString(version);
        hello.writeString("");
        hello.writeString(nickname);
        hello.writeTable({});
        p.send(hello);
        return p;
    }

    // An Instantiate as a raw peer writes it: at the origin, unturned, group 0, no data.
    static Writer instantiateMessage(ObjectId id, const std::string& templateName) {
        Writer w(static_cast<std::uint8_t>(Op::Instantiate));
        w.writeUInt32(id);
        w.writeString(templateName);
        w.writeVector3(Vec3(0));
        w.writeQuaternion(Quat(1, 0, 0, 0));
        w.writeUInt8(0);
        w.writePayload({});
        return w;
    }

    void rawJoin(RawPeer& p, const std::string& room) {
        Writer w(static_cast<std::uint8_t>(Op::JoinRoom));
        w.writeString(room);
        p.send(w);
        EXPECT_TRUE(pumpUntil([&] { return p.actor != 0; }));
    }

    // Pumps server and clients until the condition holds, at most timeoutMs.
    template <class F>
    bool pumpUntil(F done, int timeoutMs = 3000) {
        // The condition is tested after each pass and before the deadline, so at least one pass
        // runs, and success on the last pass still counts.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (int n = 0; n < 200000; ++n) {
            pumpOnce();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > until) return false;
        }
        return false;
    }

    void pumpFor(int ms) {
        // The condition is never true, so the wait runs to its time limit or to the bound on
        // passes.
        pumpUntil([] { return false; }, ms);
    }

    void pumpOnce() {
        // The server goes first, so what a client sends during this pass is read by the server in
        // the next one at the earliest.
        server->poll(1);
        if (pumpAlso) pumpAlso();
        for (auto& c : clients) c->client.service();
        for (auto& p : raws) p->pump();
    }

    // Creates a room and waits until the creator is in it.
    void create(TestClient& c, const std::string& name, RoomOptions options = {}) {
        ASSERT_TRUE(c.client.createRoom(name, options));
        ASSERT_TRUE(pumpUntil([&] { return c.client.inRoom(); })) << "room " << name;
    }

    // False at once if the client will not send the request; otherwise waits for the joining state
    // to end, and the answer is whether the client is then in the room.
    bool join(TestClient& c, const std::string& name) {
        if (!c.client.joinRoom(name)) return false;
        pumpUntil([&] { return c.client.state() != ConnectionState::JoiningRoom; });
        return c.client.inRoom();
    }

    void TearDown() override {
        clients.clear();
        raws.clear();
        server.reset();
    }

    std::unique_ptr<server::RoomServer> server;
    std::vector<std::unique_ptr<TestClient>> clients;
    std::vector<std::unique_ptr<RawPeer>> raws;
    std::function<void()> pumpAlso;  // anything else between clients and server
};

}  // namespace dl::test
