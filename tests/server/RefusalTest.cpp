// The server trusts nothing: forged, malformed, non-finite, oversized and flooding messages from
// one peer are refused, under the game's own rules for names and chat lines, while the others go
// on being served and see nothing of them.
#include "RoomFixture.h"

#include <cmath>
#include <functional>
#include <limits>

#include "content/online/GameRoomRules.h"
#include "online/Nickname.h"
#include "platform/engine/Utf8.h"

namespace dl::test {
namespace {

// No one instantiates this object; Bo attaches a handler to the number itself and callers address
// it directly.
constexpr ObjectId kChat = 5;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Makes a whole nickname, colour included, as the game would. Names are compared in this form, so
// the expected ones must be wrapped too.
std::string nick(std::string_view name, std::size_t colour = 0) {
    return nickname::wrap(name, nickname::colours[colour]);
}
std::string line(std::string_view name, std::string_view message) { return chatline::line(nick(name), message); }

// Sets up the room that the tests share: Ana and Bo are ordinary clients, and Bo's handlers write
// what reaches him into poses and lines. A test adds hand-driven peers through mallory, then calls
// othersStillServed to show that Ana's traffic still gets to Bo.
class RefusalTest : public RoomFixture {
protected:
    static Settings gameSettings() {
        Settings s = testSettings();
        applyGameRoomRules(s);
        // Set after the game's rules, so that this list holds whatever they put there. "TANK" is
        // left out for the case that needs an unknown template.
        s.allowedTemplates = {"SMX", "KART"};
        return s;
    }

    // Ana owns a vehicle, Bo watches it and reads the chat, Mallory speaks the wire by hand.
    void SetUp() override {
        startServer(gameSettings());
        ana = &connect("0.1", nick("Ana"));
        create(*ana, "ride");
        bo = &connect("0.1", nick("Bo"));
        ASSERT_TRUE(join(*bo, "ride"));
        vehicle = ana->client.instantiate("SMX", Vec3(0), Quat(1, 0, 0, 0));
        ObjectHandlers writer;
        // Ana always sends the same pose, so any other value in poses did not come from her.
        writer.writeStream = [](Writer& w) { w.writeVector3(Vec3(1, 2, 3)); };
        ana->client.attach(vehicle, writer);
        // Bo learns of the vehicle from the server, so his reader is attached only once he has it.
        ASSERT_TRUE(pumpUntil([&] { return bo->client.object(vehicle) != nullptr; }));
        ObjectHandlers reader;
        reader.readStream = [this](Reader& r, std::uint32_t) {
            Vec3 p;
            if (r.readVector3(p)) poses.push_back(p);
        };
        bo->client.attach(vehicle, reader);
        ObjectHandlers chat;
        chat.call = [this](std::string_view, Reader& args, ActorId) {
            std::string text;
            if (args.readString(text)) lines.push_back(text);
        };
        bo->client.attach(kChat, chat);
    }

    // Returns a new peer that is already in the room. Its nickname is well formed, so a refusal
    // seen later comes from what the test sends and not from its hello.
    HostileClient& mallory(const std::string& name = "Mallory") {
        HostileClient& m = raw("0.1", nick(name));
        rawJoin(m, "ride");
        return m;
    }
    // Object ids are split into one range for each actor: actor 3 owns the numbers that follow 3 *
    // kObjectsPerActor. Call it only after the join, since actor is 0 until then.
    ObjectId own(const HostileClient& m, int n = 1) const {
        return static_cast<ObjectId>(m.actor) * kObjectsPerActor + n;
    }

    // Compares whole lines, with the sender's name and its markup, so the same words under another
    // name do not count.
    bool heard(const std::string& text) const { return std::find(lines.begin(), lines.end(), text) != lines.end(); }
    // Null while Bo does not know the actor, either because news of it has not come yet or because
    // it has left.
    const Player* seen(ActorId actor) const { return bo->client.player(actor); }

    // Ana's chat and stream still reach Bo.
    void othersStillServed() {
        // The running number makes each line new, so a line heard in an earlier check cannot
        // satisfy this one.
        std::string text = line("Ana", "still here " + std::to_string(++checks));
        Writer args;
        args.writeString(text);
        ana->client.call(kChat, "SendMessage", args, CallTarget::All);
        std::size_t before = poses.size();
        // Asks for at least three new poses: if Bo had 10, the wait ends at 13. One alone might
        // have been on its way before the call.
        EXPECT_TRUE(pumpUntil([&] { return heard(text) && poses.size() > before + 2; }));
        EXPECT_NE(bo->client.object(vehicle), nullptr);
        EXPECT_EQ(poses.back(), Vec3(1, 2, 3));
    }

    TestClient* ana = nullptr;
    TestClient* bo = nullptr;
    ObjectId vehicle = 0;
    std::vector<Vec3> poses;
    std::vector<std::string> lines;
    int checks = 0;
};

// Writes the layout that Bo's reader expects, so a forged state that got through would show up in
// poses and be noticed.
Writer state(const Vec3& at) {
    Writer body;
    body.writeVector3(at);
    return body;
}

TEST_F(RefusalTest, EveryHostileMessageIsAnsweredAsItDeservesAndABystanderSeesNothingOfIt) {
    using H = HostileClient;
    // What a bystander receives, checked once the server has answered: nothing, unless the
    // case says what.
    struct Case {
        const char* name;
        // A function and not a ready list, because many messages depend on the peer: its object
        // numbers and its shown name are known only after it has joined.
        std::function<std::vector<Writer>(HostileClient&)> messages;
        Refusal answer;  // None: taken without a word
        // When set, it is waited for along with the answer, and the checks that nothing changed
        // for Bo are left out.
        std::function<bool(HostileClient&)> bystanderSees;
    };
    const ObjectId anaVehicle = vehicle;
    // Turns a maker of one message into the function that a case needs. make is captured by value
    // because the result is kept in the table, long after this call has returned.
    auto one = [](auto make) { return [make](HostileClient& m) { return std::vector<Writer>{make(m)}; }; };
    auto nicknameTo = [](const std::string& name) {
        Writer w = H::message(Op::SetNickname);
        w.writeString(name);
        return w;
    };
    const std::vector<Case> cases = {
        {"a stream for another's object",
         one([&](H&) { return H::stream(anaVehicle, state(Vec3(99))); }),
         Refusal::NotAllowed,
         {}},
        {"a destroy of another's object",
         one([&](H&) {
             Writer w = H::message(Op::Destroy);
             w.writeUInt32(anaVehicle);
             return w;
         }),
         Refusal::NotAllowed,
         {}},
        {"an object numbered in another's range",
         one([&](H&) { return H::instantiate(anaVehicle + 1, "SMX"); }),
         Refusal::NotAllowed,
         {}},
        {"an object from an unknown template",
         one([&](H& m) { return H::instantiate(own(m), "TANK"); }),
         Refusal::UnknownTemplate,
         {}},
        {"an object placed at NaN",
         one([&](H& m) {
             // Written out by hand because the instantiate helper can only place an object at the
             // origin.
             Writer nan = H::message(Op::Instantiate);
             nan.writeUInt32(own(m));
             nan.writeString("SMX");
             nan.writeVector3(Vec3(0, kNaN, 0));
             nan.writeQuaternion(Quat(1, 0, 0, 0));
             nan.writeUInt8(0);
             nan.writePayload({});
             return nan;
         }),
         Refusal::BadMessage,
         {}},
        {"an object whose creation data holds an infinity",
         one([&](H& m) {
             Writer data;
             data.writeFloat(kInf);
             return H::instantiate(own(m), "SMX", data);
         }),
         Refusal::BadMessage,
         {}},
        {"a state of its own object with a NaN position",
         [&](H& m) {
             // The first message is valid and makes the object; only its state is refused. Bo
             // therefore has to see the object, and the case does not expect an unchanged view.
             return std::vector<Writer>{H::instantiate(own(m), "SMX"), H::stream(own(m), state(Vec3(kNaN, 0, 0)))};
         },
         Refusal::BadMessage, [&](H& m) { return bo->client.object(own(m)) != nullptr; }},
        {"a state of its own object with an infinite rotation",
         [&](H& m) {
             Writer body;
             body.writeQuaternion(Quat(kInf, 0, 0, 0));
             return std::vector<Writer>{H::instantiate(own(m), "SMX"), H::stream(own(m), body)};
         },
         Refusal::BadMessage, [&](H& m) { return bo->client.object(own(m)) != nullptr; }},
        {"a state of its own object holding a relayed state, which only the server writes",
         [&](H& m) {
             Writer body;
             const std::uint8_t noChange[] = {0};
             body.writeDeltaState(anaVehicle, 1, noChange);
             return std::vector<Writer>{H::instantiate(own(m), "SMX"), H::stream(own(m), body)};
         },
         Refusal::BadMessage, [&](H& m) { return bo->client.object(own(m)) != nullptr; }},
        {"properties holding a NaN colour",
         one([](H&) {
             return H::setProperties({{"Rv", kNaN}});
         }),
         Refusal::BadMessage,
         {}},
        {"a chat line in another's name",
         one([](H&) { return H::chat(kChat, line("Ana", "forged")); }),
         Refusal::NotAllowed,
         {}},
        {"a chat line with no name", one([](H&) { return H::chat(kChat, "forged"); }), Refusal::NotAllowed, {}},
        {"a chat line whose line break opens a line in another's name",
         one([](H& m) { return H::chat(kChat, chatline::line(m.shownName, "hi\n") + line("Ana", "forged")); }),
         Refusal::NotAllowed,
         {}},
        {"a chat line with a carriage return",
         one([](H& m) { return H::chat(kChat, chatline::line(m.shownName, "hi\r") + line("Ana", "forged")); }),
         Refusal::NotAllowed,
         {}},
        {"a chat line with a line separator",
         one([](H& m) { return H::chat(kChat, chatline::line(m.shownName, "hi\u2028") + line("Ana", "forged")); }),
         Refusal::NotAllowed,
         {}},
        {"a chat line of 201 characters",
         one([](H& m) { return H::chat(kChat, chatline::line(m.shownName, std::string(201, 'x'))); }),
         Refusal::NotAllowed,
         {}},
        {"Ana's nickname, then a line under it",
         [&](H&) {
             // The nickname itself is accepted, but Ana is in the room, so the newcomer is shown
             // as "Ana (2)". A line under plain "Ana" is then not in its own name and is refused.
             return std::vector<Writer>{nicknameTo(nick("Ana")), H::chat(kChat, line("Ana", "forged"))};
         },
         Refusal::NotAllowed, [&](H& m) { return seen(m.actor) && seen(m.actor)->nickname == nick("Ana (2)"); }},
        {"Ana's name in another colour, then a line under it",
         [&](H&) {
             // Colour does not set two names apart: the newcomer keeps colour 4 and still gets the
             // number, so a line without the number is refused.
             return std::vector<Writer>{nicknameTo(nick("Ana", 4)),
                                        H::chat(kChat, chatline::line(nick("Ana", 4), "forged"))};
         },
         Refusal::NotAllowed, [&](H& m) { return seen(m.actor) && seen(m.actor)->nickname == nick("Ana (2)", 4); }},
        {"a nickname with angle brackets in its name",
         one([&](H&) { return nicknameTo(nick("<b>Ana")); }),
         Refusal::BadMessage,
         {}},
        {"a nickname with a line break", one([&](H&) { return nicknameTo(nick("Ana\nBo")); }), Refusal::BadMessage, {}},
        {"a nickname the name editor does not make",
         one([&](H&) { return nicknameTo("<b>Ana</b>"); }),
         Refusal::BadMessage,
         {}},
        {"a room name of 33 characters",
         [](H&) {
             std::string name;
             // One character of three bytes, so the name has 33 characters in 99 bytes. A later
             // test makes a room with 32 of them, which puts the limit between the two.
             for (int i = 0; i < 33; ++i) name += "\xE5\xA5\xBD";
             // The peer leaves first, so the room is asked for from outside one. Bo then no longer
             // knows this player, so the case sets a check that simply returns true, which skips
             // the later look at its nickname.
             return std::vector<Writer>{H::message(Op::LeaveRoom), H::createRoom(name)};
         },
         Refusal::BadMessage, [](H&) { return true; }},
        {"a room name with a line break",
         [](H&) {
             return std::vector<Writer>{H::message(Op::LeaveRoom), H::createRoom("pit\n[warning] lane")};
         },
         Refusal::BadMessage, [](H&) { return true; }},
        {"an oversized message",
         one([](H& m) { return H::chat(kChat, chatline::line(m.shownName, std::string(5000, 'x'))); }),
         Refusal::BadMessage,
         {}},
        {"an unknown operation", one([](H&) { return Writer(200); }), Refusal::BadMessage, {}},
        {"a batch of states, which only the server sends",
         one([&](H&) {
             Writer w = H::message(Op::StreamBatch);
             writeBatchStamp(w, 0);
             // Carries a position for Ana's vehicle, which would appear in poses as Vec3(99) if
             // the batch were relayed.
             w.writeState(anaVehicle, state(Vec3(99)).bytes());
             return w;
         }),
         Refusal::BadMessage,
         {}},
        {"a stream of its own whose body holds a state cut short",
         one([&](H& m) {
             Writer body;
             body.writeState(anaVehicle, state(Vec3(99)).bytes());
             Writer w = H::message(Op::Stream);
             w.writeUInt32(own(m));
             // Drops the last four bytes of the inner state. The payload around it is written
             // whole, with the shortened body, so the damage shows only to a server that reads the
             // values inside.
             w.writePayload(std::span(body.bytes()).first(body.size() - 4));
             return w;
         }),
         Refusal::BadMessage,
         {}},
        {"a message cut short",
         one([](H&) {
             Writer w = H::message(Op::Destroy);
             w.writeInt16(1);  // an id of the wrong type
             return w;
         }),
         Refusal::BadMessage,
         {}},
    };
    // A second bystander that reads the wire as it comes: whatever it was sent must read whole
    // under a client's strict limits (no NaN or infinity anywhere in it).
    HostileClient& eve = mallory("Eve");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh peer each time, which leaves after, so each case shows its own answer, none
        // adds up to a drop and each newcomer is shown under its own name.
        HostileClient& m = mallory();
        // The chat cases build their lines from shownName. A numbered name here would mean that
        // the peer of the case before was still in the room.
        ASSERT_EQ(m.shownName, nick("Mallory"));
        // Both counts are taken before the case sends anything, so that growth can be laid to its
        // messages.
        const std::size_t objectsBefore = bo->events.createdObjects.size();
        const std::size_t changesBefore = bo->events.propertyChanges.size();
        for (const Writer& w : c.messages(m)) m.send(w);
        // The answer goes to one peer and the visible effect to another, so they can arrive in
        // either order and both are waited for.
        ASSERT_TRUE(pumpUntil([&] { return m.sawRefusal(c.answer) && (!c.bystanderSees || c.bystanderSees(m)); }));
        // Runs before the counts are compared: once Ana's newer messages have reached Bo, anything
        // relayed from this case has had time to arrive too.
        othersStillServed();
        // One refusal must not cost the peer its connection; dropping is for repeated ones.
        EXPECT_FALSE(m.gone);
        if (!c.bystanderSees) {
            EXPECT_EQ(bo->events.createdObjects.size(), objectsBefore);
            EXPECT_EQ(bo->events.propertyChanges.size(), changesBefore);
            EXPECT_EQ(seen(m.actor)->nickname, nick("Mallory"));
        }
        m.send(HostileClient::message(Op::LeaveRoom));
        // Ana, Bo and Eve remain. Waiting for this frees the name for the next peer.
        ASSERT_TRUE(pumpUntil([&] { return bo->client.players().size() == 3; }));
    }
    // Nothing forged got through: no forged line, no line break, no forged or non-finite pose.
    // The objects of the cases whose state is refused after the object was made.
    EXPECT_TRUE(bo->events.destroyedObjects.size() <= 3u);
    // The list has grown over all cases, so this one pass covers every line that Bo heard.
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("forged"), std::string::npos) << l;
        EXPECT_FALSE(utf8::hasControl(l)) << l;
    }
    for (const Vec3& p : poses) EXPECT_NE(p, Vec3(99));
    // Keeps the loop below from passing on an empty list: Eve must have had more than one message
    // for each case on average.
    EXPECT_GT(eve.received.size(), cases.size());
    for (const Bytes& b : eve.received) {
        Reader r(b, serverMessageLimits());
        // Starts at 0 because the failure text prints it even when the header could not be read.
        std::uint8_t op = 0;
        // skipAll goes through the rest of the message, so a bad value anywhere in it fails the
        // check, not only one in the header.
        EXPECT_TRUE(r.readHeader(op) && r.skipAll()) << "op " << int(op) << ": " << wireErrorName(r.error());
    }
}

TEST_F(RefusalTest, APlayerWhoseNameIsTakenRidesAndChatsUnderANumberedOne) {
    // An honest second "Ana" (a random name can collide) is shown as "Ana (2)" and its lines,
    // built from the name its room shows it, go through; leaving gives it its own name back.
    auto& second = connect("0.1", nick("Ana"));
    ASSERT_TRUE(join(second, "ride"));
    EXPECT_EQ(second.client.localPlayer().nickname, nick("Ana (2)"));
    ASSERT_TRUE(pumpUntil([&] { return seen(second.client.localPlayer().actor) != nullptr; }));
    // Bo must be shown the same name that the player itself sees; chat lines are held against it.
    EXPECT_EQ(seen(second.client.localPlayer().actor)->nickname, nick("Ana (2)"));
    Writer args;
    args.writeString(chatline::line(second.client.localPlayer().nickname, "hi"));
    second.client.call(kChat, "SendMessage", args, CallTarget::All);
    EXPECT_TRUE(pumpUntil([&] { return heard(line("Ana (2)", "hi")); }));
    EXPECT_TRUE(second.events.refusals.empty());

    second.client.leaveRoom();
    ASSERT_TRUE(pumpUntil([&] { return second.client.state() == ConnectionState::OnMaster; }));
    // The number belongs to the room and not to the player: outside, the client has its own
    // nickname again.
    EXPECT_EQ(second.client.localPlayer().nickname, nick("Ana"));
    // A long name is cut to leave room for its number: the variant is a name the editor takes.
    EXPECT_EQ(nickname::variant(nick("Fifteen units!!"), 12), nick("Fifteen un (12)"));
    EXPECT_TRUE(nickname::valid(nickname::variant(nick("Fifteen units!!"), 12)));
}

TEST_F(RefusalTest, TextsUpToTheirLimitsArriveWholeWhateverTheirBytes) {
    // A room name of 32 characters of three bytes each: 96 bytes, made.
    std::string name;
    for (int i = 0; i < 32; ++i) name += "\xE5\xA5\xBD";
    HostileClient& maker = raw("0.1", nick("Maker"));
    maker.send(HostileClient::createRoom(name));
    // A non-zero actor means that a Joined message came back, so the room was made and its maker
    // is in it.
    ASSERT_TRUE(pumpUntil([&] { return maker.actor != 0; }));
    EXPECT_TRUE(maker.refusals().empty());

    HostileClient& m = mallory();
    std::string accents = "a";
    for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";  // é: 101 characters, 201 bytes
    // 199 letters and one character of four bytes make 200 characters in 203 bytes. Since 201
    // characters are refused above, this is the longest message that passes, and the count goes by
    // characters, not bytes.
    std::string longest(199, 'x');
    longest += "\xF0\x9F\x8F\x8D";  // a motorbike beyond the basic plane: 200 characters
    for (const std::string& message : {accents, longest}) m.send(HostileClient::chat(kChat, line("Mallory", message)));
    EXPECT_TRUE(pumpUntil([&] { return heard(line("Mallory", accents)) && heard(line("Mallory", longest)); }));
    // Nothing was refused on the way, so both lines went through at the first attempt.
    EXPECT_TRUE(m.refusals().empty());
}

TEST_F(RefusalTest, RepeatedAbuseDropsThePeerAndTheRoomGoesOn) {
    HostileClient& m = mallory();
    // Thirty is only an upper bound: the loop ends as soon as the peer sees that it was dropped.
    // Pumping after each message lets the server answer and the peer notice.
    for (int i = 0; i < 30 && !m.gone; ++i) {
        Writer w = HostileClient::message(Op::Destroy);
        w.writeUInt32(vehicle);
        m.send(w);
        pumpFor(5);
    }
    ASSERT_TRUE(pumpUntil([&] { return m.gone; }));
    // Exactly one drop, so the abuse cost only its sender the connection.
    EXPECT_EQ(server->counters().dropped, 1u);
    ASSERT_TRUE(pumpUntil([&] { return bo->client.players().size() == 2; }));
    othersStillServed();
}

TEST_F(RefusalTest, AFloodIsCutOffAtTheRateLimitAndItsSenderDropped) {
    HostileClient& m = mallory();
    ASSERT_EQ(m.shownName, nick("Mallory"));
    const int kFlood = 1000;
    // Nothing is pumped between the sends, so the server meets the messages as one burst and not
    // spread over time.
    for (int i = 0; i < kFlood; ++i) m.send(HostileClient::chat(kChat, line("Mallory", "spam")));
    ASSERT_TRUE(pumpUntil([&] { return m.gone; }, 5000));
    std::size_t spam = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line("Mallory", "spam")));
    // The limit cuts the flood short and does not block the peer from the start: the first lines
    // still go through.
    EXPECT_GT(spam, 0u);
    // Bounds what Bo may hear by the allowed burst plus 20, far below the 1000 lines sent.
    EXPECT_LE(spam, static_cast<std::size_t>(testSettings().messageBurst) + 20);
    othersStillServed();
}

TEST_F(RefusalTest, NoiseOnTheWireNeverStopsTheServer) {
    // Peers that say hello, join, then send random bodies behind good headers, until dropped.
    std::mt19937 random(5);
    for (int peer = 0; peer < 4; ++peer) {
        HostileClient& noisy = mallory("Noise");
        for (int i = 0; i < 400 && !noisy.gone; ++i) {
            // The version is right and the op lies between 0 and 15, so the message gets past the
            // header and the noise reaches the code that reads bodies.
            std::vector<std::uint8_t> bytes = {kProtocolVersion, static_cast<std::uint8_t>(random() % 16)};
            // Between 2 and 49 bytes in all. The resize keeps the two header bytes, so the
            // smallest message is a header with no body.
            bytes.resize(2 + random() % 48);
            for (std::size_t k = 2; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(random() % 14);
            noisy.sendBytes(bytes, static_cast<std::uint8_t>(random() % 2));
            if (i % 20 == 0) pumpFor(5);
        }
        // Each peer must be dropped before the next one joins, so four separate connections are
        // tried.
        EXPECT_TRUE(pumpUntil([&] { return noisy.gone; }));
    }
    othersStillServed();
    // The one object is Ana's vehicle from SetUp: no random body was taken as a new object.
    EXPECT_EQ(bo->events.createdObjects.size(), 1u);
}

TEST_F(RefusalTest, AConnectionTurnedAwayHearsWhyBeforeItIsDisconnected) {
    Writer hello = HostileClient::hello("0.1", nick("Other"));
    Bytes otherVersion(hello.bytes().begin(), hello.bytes().end());
    // The version is the first byte of a message; the rest stays a correct hello, so only the
    // version can be the cause.
    otherVersion[0] = kProtocolVersion + 1;
    // Well formed in itself and wrong only in its timing, as the first message of a connection.
    const Writer noHelloFirst = HostileClient::message(Op::JoinRandom);
    struct Case {
        const char* name;
        Bytes bytes;
        Refusal answer;
    };
    const std::vector<Case> cases = {
        {"a hello in another protocol version", otherVersion, Refusal::WrongProtocol},
        {"an empty message", {}, Refusal::WrongProtocol},
        {"one byte", {kProtocolVersion}, Refusal::WrongProtocol},
        {"a request before hello", {noHelloFirst.bytes().begin(), noHelloFirst.bytes().end()}, Refusal::NotAllowed},
        {"a hello with a nickname the game does not make",
         [] {
             Writer w = HostileClient::hello("0.1", "<b>Ana</b>");
             return Bytes(w.bytes().begin(), w.bytes().end());
         }(),
         Refusal::BadMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This peer has sent no hello yet, so the bytes of the case are the first that the server
        // gets from it.
        HostileClient& p = opened();
        p.sendBytes(c.bytes);
        ASSERT_TRUE(pumpUntil([&] { return p.gone; }));
        // Looked up only after the disconnect, when nothing more can arrive, so the reason must
        // have come before it.
        EXPECT_TRUE(p.sawRefusal(c.answer));
    }
    othersStillServed();
}

TEST_F(RefusalTest, AClientOfTheOlderProtocolReadsItsRefusalInItsOwnFraming) {
    Writer hello = HostileClient::hello("0.1", nick("Older"));
    Bytes older(hello.bytes().begin(), hello.bytes().end());
    older[0] = kProtocolVersion - 1;
    HostileClient& p = opened();
    p.sendBytes(older);
    ASSERT_TRUE(pumpUntil([&] { return p.gone; }));
    ASSERT_EQ(p.received.size(), 1u);
    Bytes answer = p.received[0];
    // The answer carries the version of the client that asked, not the server's own, so that
    // client can accept the header.
    EXPECT_EQ(answer[0], kProtocolVersion - 1);
    // Its layout is the one the older client knows: read with our header, it says why.
    answer[0] = kProtocolVersion;
    // The stored message is swapped for the changed copy because sawRefusal reads from received.
    p.received = {answer};
    EXPECT_TRUE(p.sawRefusal(Refusal::WrongProtocol));
    othersStillServed();
}

// Uses a server of its own without the room fixture, since the peer only opens a connection and
// sends nothing.
TEST(SilentPeer, AConnectionThatNeverSaysHelloIsDroppedInTime) {
    RoomFixture::Settings settings = RoomFixture::testSettings();
    settings.helloTimeoutMs = 300;
    server::RoomServer server(settings);
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    HostileClient p;
    ASSERT_TRUE(p.open(server.port()));
    auto start = std::chrono::steady_clock::now();
    // Server and peer take turns on this thread. Three seconds is ten times the hello timeout and
    // only bounds a failing run.
    while (!p.gone && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        server.poll(1);
        p.pump();
    }
    // The connection itself did come up, so the drop is for the missing hello and not for a failed
    // connect.
    EXPECT_TRUE(p.connected);
    EXPECT_TRUE(p.gone);
    EXPECT_TRUE(p.sawRefusal(Refusal::NotAllowed));
    EXPECT_EQ(server.counters().dropped, 1u);
}

}  // namespace
}  // namespace dl::test
