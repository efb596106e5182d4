// A client reading batches of states from a server played by the test: every state of a good
// batch reaches its object with its own stamp (the batch's, or a later one a run of states
// carries), a delta reaches it only against the key it names, and a batch cut short or holding
// garbage stops at the fault, delivering what came before it and leaving the client in its room.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/net/RoomClient.h"
#include "platform/net/StateCodec.h"
#include "platform/net/Transport.h"

namespace dl::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Heard {
    ObjectId id;
    Vec3 position;
    std::uint32_t time;
};

// Gives each object a stream reader as soon as the client reports it, so that the states delivered
// to it end up in heard, in order of arrival.
struct Watcher : RoomListener {
    RoomClient* client = nullptr;
    std::vector<Heard> heard;
    void onObjectCreated(const NetObject& o) override {
        // The id is copied because the handler runs long after the reference o has gone.
        ObjectId id = o.id;
        ObjectHandlers h;
        h.readStream = [this, id](Reader& r, std::uint32_t time) {
            Vec3 p;
            // A state is noted only if its whole vector could be read.
            if (r.readVector3(p)) heard.push_back({id, p, time});
        };
        client->attach(id, h);
    }
};

class StreamBatchTest : public ::testing::Test {
protected:
    static constexpr ObjectId kFirst = 2001, kSecond = 2002;

    // Plays the server's side by hand: it waits for Hello and answers Welcome, waits for
    // CreateRoom and answers Joined, then announces the two objects. Each step waits for the one
    // before, as the client moves on only after the answer.
    void SetUp() override {
        std::string error;
        // Port 0 lets the system pick a free port, which is read back below for the client's
        // address.
        TransportOptions options;
        options.maxPeers = 4;
        ASSERT_TRUE(server.listen("127.0.0.1", 0, options, &error)) << error;
        watcher.client = &client;
        client.addListener(&watcher);
        client.setSendRate(1000);
        RoomSettings rs;
        rs.serverAddress = "127.0.0.1:" + std::to_string(server.port());
        ASSERT_TRUE(client.connect(rs));
        // This wait also sets peer, which send needs before the first answer can go out.
        ASSERT_TRUE(pumpUntil([&] { return heardOp(Op::Hello); }));
        Writer w(static_cast<std::uint8_t>(Op::Welcome));
        w.writeUInt32(100);
        send(w);
        ASSERT_TRUE(pumpUntil([&] { return client.state() == ConnectionState::OnMaster; }));

        ASSERT_TRUE(client.createRoom("r", {}));
        ASSERT_TRUE(pumpUntil([&] { return heardOp(Op::CreateRoom); }));
        w.begin(static_cast<std::uint8_t>(Op::Joined));
        w.writeBool(true);
        writeRoomInfo(w, {"r", 2, 0, true, true, {}});
        writeRoomOptions(w, {});
        w.writeInt32(1);
        w.writeUInt32(100);
        w.writeInt32(2);
        writePlayer(w, {1, "me", {}, false});
        writePlayer(w, {2, "other", {}, false});
        send(w);
        for (ObjectId id : {kFirst, kSecond}) {
            w.begin(static_cast<std::uint8_t>(Op::Created));
            w.writeInt32(2);
            w.writeUInt32(id);
            w.writeString("SMX");
            w.writeVector3(Vec3(0));
            w.writeQuaternion(Quat(1, 0, 0, 0));
            w.writeUInt8(0);
            w.writePayload({});
            w.writeUInt32(100);
            send(w);
        }
        // The second object is announced last, so its arrival ends the setup.
        ASSERT_TRUE(pumpUntil([&] { return client.object(kSecond) != nullptr; }));
    }

    // The watcher is declared after the client and so is destroyed before it; it has to be taken
    // off the client's list first.
    void TearDown() override { client.removeListener(&watcher); }

    void send(const Writer& w, bool stream = false) { send(Bytes(w.bytes().begin(), w.bytes().end()), stream); }
    void send(const Bytes& b, bool stream) {
        server.send(peer, stream ? kStreamChannel : kReliableChannel, b, !stream);
        server.flush();
    }

    bool heardOp(Op op) const { return std::find(ops.begin(), ops.end(), op) != ops.end(); }

    // Drives both ends from one thread: it drains the server's events, noting the peer and each op
    // received, then services the client and tests the condition. It gives false when the time
    // runs out. ops is never cleared, so heardOp answers for everything since the start.
    template <class F>
    bool pumpUntil(F done, int timeoutMs = 3000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            TransportEvent e;
            while (server.poll(e, 1)) {
                if (e.kind == TransportEvent::Kind::Connected) peer = e.peer;
                std::uint8_t op = 0;
                Reader r(e.data);
                if (e.kind == TransportEvent::Kind::Received && r.readHeader(op)) ops.push_back(static_cast<Op>(op));
            }
            client.service();
            if (done()) return true;
        }
        return false;
    }

    struct State {
        ObjectId id;
        float x;
        std::uint8_t later = 0;  // ms after the batch's stamp it was relayed
    };
    // A batch stamped `time` holding one pose state per entry, a later stamp before each run.
    static Bytes batch(std::uint32_t time, std::initializer_list<State> states) {
        Writer w(static_cast<std::uint8_t>(Op::StreamBatch));
        writeBatchStamp(w, time);
        std::uint8_t run = 0;
        for (State s : states) {
            if (s.later != run) w.writeUInt8(run = s.later);
            Writer body;
            body.writeVector3(Vec3(s.x, 0, 0));
            w.writeState(s.id, body.bytes());
        }
        return Bytes(w.bytes().begin(), w.bytes().end());
    }

    // The server is declared before the client, so it is destroyed after it.
    Transport server;
    PeerId peer = 0;
    std::vector<Op> ops;
    RoomClient client;
    Watcher watcher;
};

TEST_F(StreamBatchTest, EveryStateOfABatchArrivesWithItsStampAndAFaultyOneStopsAtTheFault) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::pair<ObjectId, std::uint32_t>> delivered;  // with its stamp
    };
    Bytes good = batch(700, {{kFirst, 1}, {kSecond, 2}});
    Bytes cut(good.begin(), good.end() - 3);
    Bytes garbageFirst = batch(700, {{kFirst, 1}});
    garbageFirst[5] = 99;  // the first state's type byte, after header and stamp
    Bytes hugeLength = batch(700, {{kFirst, 1}, {kSecond, 2}});
    hugeLength[7] = 0x7f;  // the first state's length (after its one-byte id): past the end
    Bytes noStamp = {kProtocolVersion, static_cast<std::uint8_t>(Op::StreamBatch)};
    Bytes laterCut = batch(700, {{kFirst, 1}});
    laterCut.push_back(static_cast<std::uint8_t>(ValueType::UInt8));
    auto pose = [](float x, float y) {
        Writer body;
        body.writeVector3(Vec3(x, y, 0));
        return Bytes(body.bytes().begin(), body.bytes().end());
    };
    auto states = [](auto write) {
        Writer w(static_cast<std::uint8_t>(Op::StreamBatch));
        writeBatchStamp(w, 700);
        write(w);
        return Bytes(w.bytes().begin(), w.bytes().end());
    };
    std::uint8_t delta[kMaxDeltaBytes];
    const std::span<const std::uint8_t> yMoves(delta, encodeDelta(pose(2, 5), pose(2, 6), delta));
    Bytes keyed = states([&](Writer& w) {
        w.writeKeyState(kSecond, 40, pose(2, 5));
        w.writeDeltaState(kFirst, 40, yMoves);   // no key held for this object
        w.writeDeltaState(kSecond, 39, yMoves);  // nor of this number
        w.writeDeltaState(kSecond, 40, yMoves);
    });
    Bytes wrongMask = states([&](Writer& w) {
        w.writeKeyState(kFirst, 41, pose(1, 0));
        const std::uint8_t pastTheEnd[] = {0x04, 0x01, 0xff};  // a third group of a 13-byte key
        w.writeDeltaState(kFirst, 41, pastTheEnd);
        w.writeState(kSecond, pose(2, 0));
    });
    const std::vector<Case> cases = {
        {"a good batch", good, {{kFirst, 700}, {kSecond, 700}}},
        {"a key and the deltas against it, the others' dropped", keyed, {{kSecond, 700}, {kSecond, 700}}},
        {"a delta that does not fit its key", wrongMask, {{kFirst, 700}}},
        {"the second state cut short", cut, {{kFirst, 700}}},
        {"garbage where the first state should be", garbageFirst, {}},
        {"a first state longer than the batch", hugeLength, {}},
        {"no stamp", noStamp, {}},
        {"a state for an object nobody created", batch(700, {{4001, 1}, {kSecond, 2}}), {{kSecond, 700}}},
        {"runs relayed later, each with its own stamp",
         batch(700, {{kFirst, 1}, {kSecond, 2, 3}, {kFirst, 1, 9}}),
         {{kFirst, 700}, {kSecond, 703}, {kFirst, 709}}},
        {"a later stamp cut short", laterCut, {{kFirst, 700}}},
    };
    std::uint32_t time = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watcher.heard.clear();
        send(c.bytes, true);
        // A good batch follows each, so the case is over when its states have come in.
        Bytes after = batch(++time, {{kFirst, 9}});
        send(after, true);
        ASSERT_TRUE(pumpUntil([&] { return !watcher.heard.empty() && watcher.heard.back().position.x == 9; }));
        std::vector<std::pair<ObjectId, std::uint32_t>> got;
        for (std::size_t i = 0; i + 1 < watcher.heard.size(); ++i) {
            got.push_back({watcher.heard[i].id, watcher.heard[i].time});
            EXPECT_EQ(watcher.heard[i].position.x, watcher.heard[i].id == kFirst ? 1.0f : 2.0f);
        }
        EXPECT_EQ(got, c.delivered);
        EXPECT_EQ(watcher.heard.back().time, time);
        EXPECT_EQ(client.state(), ConnectionState::InRoom);
    }
}

}  // namespace
}  // namespace dl::net
