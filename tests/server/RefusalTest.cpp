// The server trusts nothing: forged, malformed, oversized and flooding messages from one peer are
// refused while the others go on being served.
#include "RoomFixture.h"

#include <functional>

namespace dl::test {
namespace {

constexpr ObjectId kChat = 5;

class RefusalTest : public RoomFixture {
protected:
    // Ana owns a vehicle, Bo watches it and reads the chat, Mallory speaks the wire by hand.
    void SetUp() override {
        // The order of joining fixes the cast: Ana creates the room, Bo follows, and Mallory comes
        // last, when the vehicle and the handlers are in place.
        startServer();
        ana = &connect("0.1", "Ana");
        create(*ana, "ride");
        bo = &connect("0.1", "Bo");
        ASSERT_TRUE(join(*bo, "ride"));
        vehicle = ana->client.instantiate("SMX", Vec3(0), Quat(1, 0, 0, 0));
        ObjectHandlers writer;
        writer.writeStream = [](Writer& w) { w.writeVector3(Vec3(1, 2, 3)); };
        ana->client.attach(vehicle, writer);
        // Bo learns of the vehicle by message, so his handler is attached only once the object
        // exists on his side.
        ASSERT_TRUE(pumpUntil([&] { return bo->client.object(vehicle) != nullptr; }));
        ObjectHandlers reader;
        reader.readStream = [this](Reader& r, std::uint32_t) {
            Vec3 p;
            if (r.readVector3(p)) poses.push_back(p);
        };
        bo->client.attach(vehicle, reader);
        ObjectHandlers chat;
        chat.call = [this](std::string_view, Reader& args, ActorId) {
            std::string line;
            if (args.readString(line)) lines.push_back(line);
        };
        bo->client.attach(kChat, chat);
        mallory = &raw("0.1", "Mallory");
        rawJoin(*mallory, "ride");
    }

    // Builds a call by hand in wire order: operation, object id, method name, then the arguments
    // as one payload. The line is sent as given, so a test can put any name in it.
    static Writer chatCall(const std::string& line) {
        Writer args;
        args.writeString(line);
        Writer w(static_cast<std::uint8_t>(Op::Call));
        w.writeUInt32(kChat);
        w.writeString("SendMessage");
        w.writePayload(args.bytes());
        return w;
    }

    // Compares whole lines, so a forged text inside a longer line does not count.
    bool heard(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    // Ana's chat and stream still reach Bo.
    void othersStillServed() {
        // The counter makes each line new, so one heard in an earlier check cannot satisfy this
        // wait.
        std::string line = "<b>Ana:</b>still here " + std::to_string(++checks);
        Writer args;
        args.writeString(line);
        ana->client.call(kChat, "SendMessage", args, CallTarget::All);
        // Counted from here, at least three more poses have to arrive, which shows that the stream
        // is still running and not just that it once did.
        std::size_t before = poses.size();
        EXPECT_TRUE(pumpUntil([&] { return heard(line) && poses.size() > before + 2; }));
        EXPECT_NE(bo->client.object(vehicle), nullptr);
        EXPECT_EQ(poses.back(), Vec3(1, 2, 3));
    }

    TestClient* ana = nullptr;
    TestClient* bo = nullptr;
    RawPeer* mallory = nullptr;
    ObjectId vehicle = 0;
    std::vector<Vec3> poses;
    std::vector<std::string> lines;
    int checks = 0;
};

TEST_F(RefusalTest, ForgedAndMalformedMessagesAreRefusedAndChangeNothing) {
    auto op = [](Op o) { return static_cast<std::uint8_t>(o); };
    struct Case {
        const char* name;
        std::function<Writer()> message;
        Refusal expected;
    };
    const ObjectId anaVehicle = vehicle;
    auto instantiate = instantiateMessage;
    // The messages are built when a case runs, not here. The lambdas read mallory at that moment,
    // so an id made from its actor number belongs to the fresh peer of that round.
    std::vector<Case> cases = {
        {"a stream for another's object",
         [&] {
             // This pose stands for forged data in several cases; the count after the loop proves
             // that Bo never received it.
             Writer body;
             body.writeVector3(Vec3(99, 99, 99));
             Writer w(op(Op::Stream));
             w.writeUInt32(anaVehicle);
             w.writePayload(body.bytes());
             return w;
         },
         Refusal::NotAllowed},
        {"a destroy of another's object",
         [&] {
             // The message itself is well formed, so only the ownership of the object can be the
             // reason to refuse it.
             Writer w(op(Op::Destroy));
             w.writeUInt32(anaVehicle);
             return w;
         },
         Refusal::NotAllowed},
        {"an object numbered in another's range", [&] { return instantiate(anaVehicle + 1, "SMX"); },
         Refusal::NotAllowed},
        {"an object from an unknown template", [&] { return instantiate(static_cast<ObjectId>(mallory->actor) * kObjectsPerActor + 1, "TANK"); },
         Refusal::UnknownTemplate},
        {"a chat line in another's name", [&] { return chatCall("<b>Ana:</b>forged"); }, Refusal::NotAllowed},
        {"a chat line with no name", [&] { return chatCall("forged"); }, Refusal::NotAllowed},
        {"an oversized message", [&] { return chatCall("<b>Mallory:</b>" + std::string(5000, 'x')); },
         Refusal::BadMessage},
        {"an unknown operation", [&] { return Writer(200); }, Refusal::BadMessage},
        {"a batch of states, which only the server sends",
         [&] {
             Writer body;
             body.writeVector3(Vec3(99, 99, 99));
             Writer w(op(Op::StreamBatch));
             // The layout follows the server's own batches, so it is the sender that makes this a
             // bad message.
             w.writeUInt32(0);
             w.writeState(anaVehicle, body.bytes());
             return w;
         },
         Refusal::BadMessage},
        {"a stream of its own whose body holds a state cut short",
         [&] {
             Writer inner;
             inner.writeVector3(Vec3(99, 99, 99));
             Writer body;
             body.writeState(anaVehicle, inner.bytes());
             Writer w(op(Op::Stream));
             // The id lies in the sender's own range, so the expected refusal concerns the body
             // and not another's object.
             w.writeUInt32(static_cast<ObjectId>(mallory->actor) * kObjectsPerActor + 1);
             // The last four bytes are cut off before the body is wrapped. The outer message is
             // therefore whole, and only the state inside it ends too early.
             w.writePayload(std::span(body.bytes()).first(body.size() - 4));
             return w;
         },
         Refusal::BadMessage},
        {"a message cut short",
         [&] {
             Writer w(op(Op::Destroy));
             w.writeInt16(1);  // an id of the wrong type
             return w;
         },
         Refusal::BadMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh peer each time, so each case shows its own refusal and none adds up to a drop.
        mallory = &raw("0.1", "Mallory");
        rawJoin(*mallory, "ride");
        mallory->send(c.message(), false);
        ASSERT_TRUE(pumpUntil([&] { return mallory->sawRefusal(c.expected); }));
        // Runs after each case, so a message that harmed the room is found under its own name in
        // the trace.
        othersStillServed();
        // A single refusal must not cost the peer its connection.
        EXPECT_FALSE(mallory->gone);
    }
    // Nothing forged got through: no second object, no forged line, no forged pose.
    EXPECT_EQ(bo->events.createdObjects.size(), 1u);
    // Ana's vehicle, counted just above, must also still stand: neither forged destroy may reach
    // Bo.
    EXPECT_TRUE(bo->events.destroyedObjects.empty());
    EXPECT_FALSE(heard("<b>Ana:</b>forged"));
    EXPECT_FALSE(heard("forged"));
    EXPECT_EQ(std::count(poses.begin(), poses.end(), Vec3(99, 99, 99)), 0);

    // A line in the sender's own name goes through.
    mallory->send(chatCall("<b>Mallory:</b>hello"));
    EXPECT_TRUE(pumpUntil([&] { return heard("<b>Mallory:</b>hello"); }));
}

TEST_F(RefusalTest, RepeatedAbuseDropsThePeerAndTheRoomGoesOn) {
    // Thirty attempts are the upper limit; the loop ends as soon as the server drops the peer. The
    // short pump lets each message be handled before the next one goes out.
    for (int i = 0; i < 30 && !mallory->gone; ++i) {
        Writer w(static_cast<std::uint8_t>(Op::Destroy));
        w.writeUInt32(vehicle);
        mallory->send(w);
        pumpFor(5);
    }
    ASSERT_TRUE(pumpUntil([&] { return mallory->gone; }));
    EXPECT_EQ(server->counters().dropped, 1u);
    // Mallory's departure has to reach Bo as well, leaving Ana and him in the room.
    ASSERT_TRUE(pumpUntil([&] { return bo->client.players().size() == 2; }));
    othersStillServed();
}

TEST_F(RefusalTest, AFloodIsCutOffAtTheRateLimitAndItsSenderDropped) {
    const int kFlood = 1000;
    // Each line is valid and in the sender's own name, so only their number can lead to the drop.
    for (int i = 0; i < kFlood; ++i) mallory->send(chatCall("<b>Mallory:</b>spam"));
    ASSERT_TRUE(pumpUntil([&] { return mallory->gone; }, 5000));
    std::size_t spam = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "<b>Mallory:</b>spam"));
    // Some lines must get through, or a server that refused them all would pass as one that limits
    // the rate.
    EXPECT_GT(spam, 0u);
    // The burst may pass at once; the 20 on top leave room for what the limit allows again while
    // the flood is being handled.
    EXPECT_LE(spam, static_cast<std::size_t>(testSettings().messageBurst) + 20);
    othersStillServed();
}

TEST_F(RefusalTest, NoiseOnTheWireNeverStopsTheServer) {
    // Peers that say hello, join, then send random bodies behind good headers, until dropped.
    std::mt19937 random(5);
    // Peers take turns: each one has to be dropped before the next connects.
    for (int peer = 0; peer < 4; ++peer) {
        RawPeer& noisy = raw("0.1", "Noise");
        rawJoin(noisy, "ride");
        for (int i = 0; i < 400 && !noisy.gone; ++i) {
            // The first two bytes are the header: the right protocol version, then an operation
            // number from 0 to 15.
            std::vector<std::uint8_t> bytes = {kProtocolVersion, static_cast<std::uint8_t>(random() % 16)};
            // Gives 2 to 49 bytes in all, so some messages are a bare header with no body.
            bytes.resize(2 + random() % 48);
            for (std::size_t k = 2; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(random() % 14);
            // Goes straight to the transport, on channel 0 or 1 at random, so the bytes leave just
            // as they were made.
            noisy.transport.send(noisy.server, static_cast<std::uint8_t>(random() % 2), bytes, true);
            if (i % 20 == 0) pumpFor(5);
        }
        // Within 400 messages the refusals or the rate limit must have ended the connection.
        EXPECT_TRUE(pumpUntil([&] { return noisy.gone; }));
    }
    othersStillServed();
    EXPECT_EQ(bo->events.createdObjects.size(), 1u);
}

TEST_F(RefusalTest, TalkingBeforeHelloOrInAnotherProtocolEndsTheConnection) {
    // Version 0 is a flag for this test: that round keeps the right version and lacks only the
    // hello, while the other round also carries a version one too high.
    for (std::uint8_t version : {std::uint8_t{0}, std::uint8_t(kProtocolVersion + 1)}) {
        // Set up by hand so that no hello goes out first, and stored in raws so that the fixture
        // pumps it with the others.
        RawPeer& p = *raws.emplace_back(std::make_unique<RawPeer>());
        std::string error;
        ASSERT_TRUE(p.transport.open({}, &error));
        p.server = p.transport.connect("127.0.0.1", server->port(), &error);
        ASSERT_TRUE(pumpUntil([&] { return p.connected; }));
        Writer w(static_cast<std::uint8_t>(Op::JoinRandom));  // no hello first
        std::vector<std::uint8_t> bytes(w.bytes().begin(), w.bytes().end());
        // The first byte of a message is its protocol version, as in the noise above.
        if (version != 0) bytes[0] = version;
        p.transport.send(p.server, kReliableChannel, bytes, true);
        EXPECT_TRUE(pumpUntil([&] { return p.gone; }));
    }
    othersStillServed();
}

// Uses no fixture, so it starts its own server and has to drive both sides itself.
TEST(SilentPeer, AConnectionThatNeverSaysHelloIsDroppedInTime) {
    RoomFixture::Settings settings = RoomFixture::testSettings();
    settings.helloTimeoutMs = 300;
    server::RoomServer server(settings);
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    RawPeer p;
    ASSERT_TRUE(p.transport.open({}, &error));
    p.server = p.transport.connect("127.0.0.1", server.port(), &error);
    auto start = std::chrono::steady_clock::now();
    // Both ends are pumped in turn. The three seconds are ten times the hello timeout, so a server
    // that never drops the peer fails the checks below instead of hanging the test.
    while (!p.gone && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        server.poll(1);
        p.pump();
    }
    // Shows that the peer did get through at first; otherwise a failed connection could pass for a
    // drop.
    EXPECT_TRUE(p.connected);
    EXPECT_TRUE(p.gone);
    EXPECT_EQ(server.counters().dropped, 1u);
}

}  // namespace
}  // namespace dl::test
