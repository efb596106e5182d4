// Networked objects, state streams, remote calls, properties and held traffic in a room.
#include "RoomFixture.h"

#include <map>

#include "platform/net/StateCodec.h"

namespace dl::test {
namespace {


// A vehicle's stream as the game writes it: world pose, then three part angles.
struct PoseStream {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    std::int16_t angles[3] = {0, 0, 0};
    std::vector<std::uint32_t> sentTimes;
    int received = 0;

    // The handlers keep this object's address, so it must stay in place for as long as the client
    // they are attached to is pumped.
    ObjectHandlers handlers() {
        ObjectHandlers h;
        h.writeStream = [this](Writer& w) {
            w.writeVector3(position);
            w.writeQuaternion(rotation);
            for (auto a : angles) w.writeInt16(a);
        };
        h.readStream = [this](Reader& r, std::uint32_t sentMs) {
            // The reads follow the order of writeStream and stop at the first that fails, so
            // received counts only states read whole.
            if (r.readVector3(position) && r.readQuaternion(rotation) && r.readInt16(angles[0]) &&
                r.readInt16(angles[1]) && r.readInt16(angles[2])) {
                ++received;
                sentTimes.push_back(sentMs);
            }
        };
        return h;
    }
};

class RoomTrafficTest : public RoomFixture {
protected:
    // The owner's vehicle streaming `sent`, once the viewer has its copy reading into `got`.
    ObjectId streaming(TestClient& owner, PoseStream& sent, TestClient& viewer, PoseStream& got) {
        ObjectId id = owner.client.instantiate("KART", Vec3(0), Quat(1, 0, 0, 0));
        owner.client.attach(id, sent.handlers());
        EXPECT_TRUE(pumpUntil([&] { return viewer.client.object(id) != nullptr; }));
        // The viewer attaches once it has the object, so states that came before that are not
        // counted in got.
        viewer.client.attach(id, got.handlers());
        return id;
    }
};

TEST_F(RoomTrafficTest, ObjectsReachEveryoneLaterJoinersIncludedAndGoWithTheirOwner) {
    startServer();
    auto& owner = connect();
    create(owner, "ride");
    auto& early = connect();
    ASSERT_TRUE(join(early, "ride"));

    Writer creation;
    creation.writeInt32(7);
    // The client picks the id itself, so the object can be used before the server has seen it.
    ObjectId id = owner.client.instantiate("SMX", Vec3(3, 0, -2), Quat(1, 0, 0, 0), 0, creation.bytes());
    ASSERT_NE(id, 0u);
    EXPECT_EQ(ownerOf(id), owner.client.localPlayer().actor);
    // The owner's own copy is announced at once, through the same callback as everyone else's.
    ASSERT_EQ(owner.events.createdObjects.size(), 1u);
    EXPECT_TRUE(owner.client.isMine(id));

    ASSERT_TRUE(pumpUntil([&] { return early.events.createdObjects.size() == 1; }));
    const NetObject& seen = early.events.createdObjects[0];
    EXPECT_EQ(seen.id, id);
    EXPECT_EQ(seen.owner, 1);
    EXPECT_EQ(seen.templateName, "SMX");
    EXPECT_EQ(seen.position, Vec3(3, 0, -2));
    EXPECT_FALSE(early.client.isMine(id));
    Reader data(seen.data);
    std::int32_t seven = 0;
    EXPECT_TRUE(data.readInt32(seven) && seven == 7);

    auto& late = connect();
    // The creation was relayed before this client joined, so its copy has to come from what the
    // server kept for the room.
    ASSERT_TRUE(join(late, "ride"));
    ASSERT_TRUE(pumpUntil([&] { return late.client.object(id) != nullptr; }));
    EXPECT_EQ(late.client.object(id)->templateName, "SMX");

    owner.client.leaveRoom();
    ASSERT_TRUE(pumpUntil([&] { return early.client.object(id) == nullptr && late.client.object(id) == nullptr; }));
    EXPECT_EQ(early.events.destroyedObjects, std::vector<ObjectId>{id});
    EXPECT_EQ(late.events.leftPlayers, std::vector<ActorId>{1});
}

TEST_F(RoomTrafficTest, StatesArriveAsWrittenThroughKeysAndDeltasAndALateJoinerLosesNone) {
    startServer();
    auto& owner = connect();
    create(owner, "ride");
    auto& early = connect();
    ASSERT_TRUE(join(early, "ride"));
    PoseStream sent, seenEarly, seenLate;
    sent.rotation = glm::normalize(Quat(0.9f, 0.1f, 0.3f, 0.2f));
    const ObjectId id = streaming(owner, sent, early, seenEarly);
    // The pose moves between writes, so the deltas carry changes, past more than one key.
    auto moving = [&](int states, PoseStream& seen) {
        // The pose changes on each pass of the pump, more often than the 20 writes a second, so
        // consecutive states differ. The modulus keeps the angle within 0 to 3599.
        return pumpUntil([&] {
            sent.position += Vec3(0.37f, -0.01f, 1.3f);
            sent.angles[0] = static_cast<std::int16_t>((sent.angles[0] + 7) % 3600);
            return seen.received >= states;
        });
    };
    // Three states past a full key period, so the viewer has read beyond a key and into the deltas
    // after it.
    ASSERT_TRUE(moving(kStatesPerKey + 3, seenEarly));

    // Joined between two keys: the next state is a key for it, so it drops nothing.
    auto& late = connect();
    ASSERT_TRUE(join(late, "ride"));
    ASSERT_TRUE(pumpUntil([&] { return late.client.object(id) != nullptr; }));
    late.client.attach(id, seenLate.handlers());
    ASSERT_TRUE(moving(2 * kStatesPerKey, seenLate));
    // The pose stops moving here, as the wait below only compares, so both viewers can catch up
    // with one final value. The angle was between 0 and 3599, so the step to -3599 can be as large
    // as 7198, and the floats must compare equal without a tolerance.
    sent.position = Vec3(-1234.5678f, 0.001f, 98765.43f);
    sent.angles[0] = -3599;
    // readStream takes a whole state in one call, so once the position matches, the rotation and
    // angle checked next come from the same state.
    ASSERT_TRUE(pumpUntil([&] { return seenLate.position == sent.position && seenEarly.position == sent.position; }));
    for (PoseStream* seen : {&seenEarly, &seenLate}) {
        EXPECT_EQ(seen->rotation, sent.rotation);
        EXPECT_EQ(seen->angles[0], -3599);
    }
    EXPECT_EQ(early.client.statesDropped(), 0u);
    EXPECT_EQ(late.client.statesDropped(), 0u);
}

TEST_F(RoomTrafficTest, AnObjectTheServerRefusesGoesFromItsOwnersClientToo) {
    startServer();
    auto& a = connect();
    create(a, "ride");
    ObjectId id = a.client.instantiate("TANK", Vec3(0), Quat(1, 0, 0, 0));
    // The owner's copy exists before the server has answered. TANK is not among the allowed
    // templates, so the refusal has to take the copy away again.
    ASSERT_NE(a.client.object(id), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return a.client.object(id) == nullptr; }));
    EXPECT_EQ(a.events.destroyedObjects, std::vector<ObjectId>{id});
    EXPECT_EQ(a.events.refusals, std::vector<Refusal>{Refusal::UnknownTemplate});
    EXPECT_TRUE(a.client.inRoom());
}

TEST_F(RoomTrafficTest, StatesStreamAtTheWriteRateStampedWithTheServerClock) {
    startServer();
    auto& owner = connect();
    create(owner, "ride");
    auto& viewer = connect();
    ASSERT_TRUE(join(viewer, "ride"));
    PoseStream sent, got;
    sent.position = Vec3(1.5f, 2, -3);
    sent.rotation = glm::normalize(Quat(0.9f, 0.1f, 0.3f, 0));
    sent.angles[0] = 3599;
    sent.angles[2] = 1800;
    streaming(owner, sent, viewer, got);

    // The pose stays constant here, so whichever state came last serves for the comparison; six of
    // them take about 250 ms and give five steps between stamps.
    ASSERT_TRUE(pumpUntil([&] { return got.received >= 6; }));
    EXPECT_EQ(got.position, sent.position);
    EXPECT_EQ(got.rotation, sent.rotation);
    EXPECT_EQ(got.angles[0], 3599);
    EXPECT_EQ(got.angles[2], 1800);
    EXPECT_EQ(sent.received, 0);  // the owner's copy is never moved by its own stream
    // The stamps are the server's clock, rising by about the write period (20 per second here).
    for (std::size_t i = 1; i < got.sentTimes.size(); ++i) {
        // Subtracting as unsigned and then casting gives the right sign even if the clock wraps: 5
        // - 4294967290 is 11. The 200 ms allowed are four write periods of 50 ms.
        std::int32_t step = static_cast<std::int32_t>(got.sentTimes[i] - got.sentTimes[i - 1]);
        EXPECT_GE(step, 0);
        EXPECT_LE(step, 200);
    }
    std::uint32_t now = server->clockMs();
    EXPECT_LE(static_cast<std::int32_t>(now - got.sentTimes.back()), 200);
    EXPECT_LE(std::abs(static_cast<std::int32_t>(viewer.client.serverTime() - now)), 100);
}

TEST_F(RoomTrafficTest, StatesArrivingTogetherGoOnInBatchesThatEachFitOneDatagram) {
    startServer();
    auto& owner = connect("0.1", "Ana");
    create(owner, "ride");
    // A raw peer keeps the messages as they came, so the batches can be counted and measured; a
    // RoomClient would hand over only the states.
    HostileClient& watcher = raw("0.1", "Bo");
    rawJoin(watcher, "ride");
    // Eight objects written in the same pass: their states reach the server together.
    const std::string filler(300, 'x');
    std::vector<ObjectId> ids;
    for (int i = 0; i < 8; ++i) {
        ObjectId id = owner.client.instantiate("SMX", Vec3(0), Quat(1, 0, 0, 0));
        ObjectHandlers h;
        // The index leads each state so the watcher can match it to its id. Four fillers alone are
        // 1200 bytes, over the 1100 checked below, so at most three states fit a batch and the
        // eight need three batches or more.
        h.writeStream = [&filler, i](Writer& w) {
            w.writeInt32(i);
            w.writeString(filler);
        };
        owner.client.attach(id, h);
        ids.push_back(id);
    }
    std::uint32_t start = server->clockMs();
    std::map<ObjectId, int> states;
    std::size_t batches = 0, fuller = 0;
    std::size_t seen = 0;
    ASSERT_TRUE(pumpUntil([&] {
        for (; seen < watcher.received.size(); ++seen) {
            const auto& bytes = watcher.received[seen];
            Reader r(bytes);
            std::uint8_t op = 0;
            std::uint32_t stamp = 0;
            if (!r.readHeader(op) || static_cast<Op>(op) != Op::StreamBatch) continue;
            ++batches;
            EXPECT_LE(bytes.size(), 1100u);
            EXPECT_TRUE(readBatchStamp(r, server->clockMs(), stamp));
            // Unsigned on both sides, so a stamp from before start fails too: one that is 1 ms
            // early gives 4294967295.
            EXPECT_LE(stamp - start, server->clockMs() - start);
            int inBatch = 0;
            for (std::uint32_t id = 0; !r.atEnd(); ++inBatch) {
                // A state relayed a millisecond or more after the batch opened carries its own
                // stamp before it (its offset as a UInt8).
                if (r.peekType() == static_cast<std::uint8_t>(ValueType::UInt8)) {
                    std::uint8_t offset = 0;
                    EXPECT_TRUE(r.readUInt8(offset));
                    // Cancels the loop's own increment, so an offset is not counted as a state:
                    // offset and state take inBatch from 0 to -1, 0 and then 1.
                    --inBatch;
                    continue;
                }
                Reader body;
                // If the index cannot be read it stays -1, and ids.at throws on it, which ends the
                // loop instead of trying the same bytes again.
                std::int32_t index = -1;
                std::string text;
                EXPECT_TRUE(r.readState(id, body) && body.readInt32(index) && body.readString(text));
                EXPECT_EQ(id, ids.at(static_cast<std::size_t>(index)));
                EXPECT_EQ(text, filler);
                ++states[id];
            }
            if (inBatch > 1) ++fuller;
        }
        // Done when all eight objects have four states or more, which makes 32 at least. Sent
        // singly they would need 32 batches or more, so the count below 32 checked at the end
        // proves that some were grouped.
        return states.size() == ids.size() &&
               std::all_of(states.begin(), states.end(), [](auto& s) { return s.second >= 4; });
    }));
    EXPECT_GT(fuller, 0u);
    EXPECT_LT(batches, 4 * ids.size());
}

// A raw owner writes states by hand for one viewer while the server holds them up to holdMs;
// every batch the server sends is kept with the clock it went at.
class HeldStatesTest : public RoomFixture {
protected:
    struct Batch {
        PeerId peer;
        // The clock when the batch opened, when it was sent, and when the poll before the sending
        // one began; together they show how long it was held.
        std::uint32_t stamp, sentMs, previousPollMs;
        std::vector<std::pair<float, std::uint32_t>> states;  // position x, relay stamp
    };

    void start(std::uint32_t holdMs) {
        Settings s = testSettings();
        s.batchHoldMs = holdMs;
        startServer(s);
        // Set before a client connects, so the decoders see each peer's stream from its first
        // batch and hold the keys that later deltas need.
        server->watchSends([this](PeerId peer, std::span<const std::uint8_t> bytes) {
            // The bytes are copied, because the span belongs to the caller. Messages of other
            // kinds are kept too, as the test of a leaving viewer compares their places in this
            // list.
            sent.push_back({peer, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
            Reader r(bytes);
            std::uint8_t op = 0;
            Batch b{peer, 0, server->clockMs(), previousPollMs, {}};
            if (!r.readHeader(op) || static_cast<Op>(op) != Op::StreamBatch ||
                !readBatchStamp(r, server->clockMs(), b.stamp))
                return;
            // An offset counts from the batch's stamp, not from the state before it: at stamp 100,
            // offsets 3 and 5 give 103 and 105. A state with no offset of its own takes the time
            // last set.
            std::uint32_t time = b.stamp;
            while (!r.atEnd()) {
                std::uint8_t later = 0;
                std::uint32_t id = 0;
                Reader body;
                Vec3 p;
                if (r.peekType() == static_cast<std::uint8_t>(ValueType::UInt8) && r.readUInt8(later))
                    time = b.stamp + later;
                else if (decoders[peer].read(r, id, body) == StateDecoder::Result::Read && body.readVector3(p))
                    b.states.push_back({p.x, time});
                else ADD_FAILURE() << "a batch that does not read whole";
                if (!r.ok()) break;
            }
            batches.push_back(b);
        });
        viewer = &connect("0.1", "Bo");
        create(*viewer, "ride");
        owner = &raw("0.1", "Ana");
        rawJoin(*owner, "ride");
        // The id is made from the actor number the join gave, so this must come after rawJoin,
        // which waits for a number other than 0.
        id = static_cast<ObjectId>(owner->actor) * kObjectsPerActor + 1;
        owner->send(HostileClient::instantiate(id, "SMX"));
        ASSERT_TRUE(pumpUntil([&] { return viewer->client.object(id) != nullptr; }));
        ObjectHandlers h;
        h.readStream = [this](Reader& r, std::uint32_t time) {
            Vec3 p;
            if (r.readVector3(p)) heard.push_back({p.x, time});
        };
        viewer->client.attach(id, h);
    }

    void poll(std::uint32_t timeoutMs) {
        std::uint32_t now = server->clockMs();
        server->poll(timeoutMs);
        // Stored only after the poll, so the watcher, which runs inside it, still sees when the
        // poll before began. pumpUntil goes round this method and leaves the value stale, so a
        // test that checks it must poll through here.
        previousPollMs = now;
    }

    // Writes a state whose position's x is `x` and polls the server alone until it has relayed
    // it; the clock before and after, between which its relay stamp must lie.
    std::pair<std::uint32_t, std::uint32_t> write(float x) {
        Writer body;
        body.writeVector3(Vec3(x, 0, 0));
        Writer w(static_cast<std::uint8_t>(Op::Stream));
        w.writeUInt32(id);
        w.writePayload(body.bytes());
        // Taken before the send; the loop ends when the count moves on, or after 3 s with a
        // failure recorded. The viewer is not pumped meanwhile.
        std::uint64_t relayed = server->counters().relayed;
        std::uint32_t before = server->clockMs();
        owner->send(w, true);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (server->counters().relayed == relayed && std::chrono::steady_clock::now() < until) poll(1);
        EXPECT_GT(server->counters().relayed, relayed) << "state " << x << " never relayed";
        return {before, server->clockMs()};
    }

    std::size_t statesSent() const {
        std::size_t n = 0;
        for (const Batch& b : batches) n += b.states.size();
        return n;
    }

    TestClient* viewer = nullptr;
    HostileClient* owner = nullptr;
    ObjectId id = 0;
    std::uint32_t previousPollMs = 0;
    std::vector<std::pair<PeerId, std::vector<std::uint8_t>>> sent;
    std::vector<Batch> batches;
    std::map<PeerId, StateDecoder> decoders;  // each viewer holds its own keys
    std::vector<std::pair<float, std::uint32_t>> heard;
};

TEST_F(HeldStatesTest, StatesWrittenApartGoOnTogetherEachWithItsOwnStampWhenTheHoldEnds) {
    constexpr std::uint32_t kHold = 10;
    start(kHold);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> relayedIn;
    for (int k = 0; k < 4; ++k) {
        relayedIn.push_back(write(static_cast<float>(k)));
        // The next one a millisecond later at least.
        while (server->clockMs() == relayedIn.back().second) poll(0);
    }
    // A poll told to wait seconds wakes for the batch's hold to end.
    auto began = std::chrono::steady_clock::now();
    while (statesSent() < 4 && std::chrono::steady_clock::now() - began < std::chrono::seconds(4)) poll(5000);
    // A single poll that slept its full 5000 ms would already break this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
    ASSERT_EQ(statesSent(), 4u);

    // The batches are joined into one list, because a slow machine may split the four states over
    // several.
    std::vector<std::pair<float, std::uint32_t>> all;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        SCOPED_TRACE("batch " + std::to_string(i));
        ASSERT_FALSE(b.states.empty());
        EXPECT_EQ(b.states.front().second, b.stamp);
        // Held for the whole hold and no pass longer: the poll before the one that sent it
        // began before the hold was over. A batch opened by a state read in the pass that ended
        // the one before goes out with it (a loaded machine spreads the four writes that far).
        const bool wentWithThePrevious = i > 0 && b.sentMs - batches[i - 1].sentMs < kHold;
        // With a hold of 10, a batch sent at 112 right after one sent at 111 skips this check; one
        // sent at 125 must have opened at 115 or before.
        if (!wentWithThePrevious) {
            EXPECT_GE(b.sentMs - b.stamp, kHold);
        }
        // Signed, because the previous poll may have begun before the batch opened: 98 - 100 must
        // count as -2, not as a huge number.
        EXPECT_LT(static_cast<std::int32_t>(b.previousPollMs - b.stamp), static_cast<std::int32_t>(kHold));
        for (auto [x, stamp] : b.states) EXPECT_LT(stamp - b.stamp, kHold) << x;
        // A state relayed while a batch was open went into it: so with the machine keeping up,
        // all four travel in one.
        if (i > 0) {
            // The next batch cannot open until the one before has been held out: after a stamp of
            // 100, none below 110.
            EXPECT_GE(b.stamp - batches[i - 1].stamp, kHold);
        }
        all.insert(all.end(), b.states.begin(), b.states.end());
    }
    for (std::size_t k = 0; k < all.size(); ++k) {
        EXPECT_EQ(all[k].first, static_cast<float>(k));
        EXPECT_GE(all[k].second, relayedIn[k].first);
        EXPECT_LE(all[k].second, relayedIn[k].second);
        // Strictly rising, since the loop above waited for the clock to move before the next
        // write.
        if (k > 0) {
            EXPECT_GT(all[k].second, all[k - 1].second);
        }
    }
    // The viewer is first serviced again here, and must report the same positions and stamps as
    // the wire carried.
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == all.size(); }));
    EXPECT_EQ(heard, all);
}

TEST_F(HeldStatesTest, AViewerLeavingGetsItsHeldStatesBeforeTheWordThatItLeft) {
    // The hold is far longer than a leave should take on loopback, so the state is expected to be
    // waiting still when the request comes.
    start(255);
    write(7);
    ASSERT_TRUE(viewer->client.leaveRoom());
    ASSERT_TRUE(pumpUntil([&] { return viewer->events.left > 0; }));
    ASSERT_EQ(batches.size(), 1u);
    PeerId to = batches[0].peer;
    // The list's size stands for not found, and the test against it below keeps the first match. A
    // batch that was missing would then compare as later than Left and fail.
    std::size_t batchAt = sent.size(), leftAt = sent.size();
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].first != to) continue;
        Reader r(sent[i].second);
        std::uint8_t op = 0;
        if (!r.readHeader(op)) continue;
        if (static_cast<Op>(op) == Op::StreamBatch && batchAt == sent.size()) batchAt = i;
        if (static_cast<Op>(op) == Op::Left && leftAt == sent.size()) leftAt = i;
    }
    ASSERT_LT(leftAt, sent.size());
    EXPECT_LT(batchAt, leftAt);
    EXPECT_EQ(batches[0].states, (std::vector<std::pair<float, std::uint32_t>>{{7.0f, batches[0].stamp}}));
}

TEST_F(RoomTrafficTest, AtTheDefaultRatesAnObjectWritesFiveStatesASecond) {
    startServer();
    auto& owner = connect();
    owner.client.setSendRate(10);
    owner.client.setStreamWriteRate(5);
    create(owner, "ride");
    auto& viewer = connect();
    ASSERT_TRUE(join(viewer, "ride"));
    PoseStream sent, got;
    ObjectId id = owner.client.instantiate("SMX", Vec3(0), Quat(1, 0, 0, 0));
    owner.client.attach(id, sent.handlers());
    ASSERT_TRUE(pumpUntil([&] { return viewer.client.object(id) != nullptr; }));
    viewer.client.attach(id, got.handlers());
    ASSERT_TRUE(pumpUntil([&] { return got.received == 1; }));
    // Counting starts at the first state, so the delay of the join and the attach stays out. Two
    // seconds at 5 a second is about 10 more states; 8 to 11 are let through.
    pumpFor(2000);
    EXPECT_GE(got.received, 1 + 8);
    EXPECT_LE(got.received, 1 + 11);
}

TEST_F(RoomTrafficTest, RemoteCallsRunAtOnceForTheSenderAndOnceForEachOther) {
    startServer();
    auto& a = connect("0.1", "Ana");
    create(a, "chat");
    auto& b = connect("0.1", "Bo");
    ASSERT_TRUE(join(b, "chat"));
    constexpr ObjectId kChat = 5;  // a scene object, the same on every client
    std::vector<std::string> linesA, linesB;
    std::vector<ActorId> sendersB;
    auto chat = [](std::vector<std::string>& lines, std::vector<ActorId>* senders) {
        ObjectHandlers h;
        h.call = [&lines, senders](std::string_view method, Reader& args, ActorId sender) {
            std::string line;
            if (method == "SendMessage" && args.readString(line)) lines.push_back(line);
            // The sender is noted for a call by another name too, so a stray call would show up in
            // the comparison at the end.
            if (senders) senders->push_back(sender);
        };
        return h;
    };
    a.client.attach(kChat, chat(linesA, nullptr));
    b.client.attach(kChat, chat(linesB, &sendersB));
    for (const char* text : {"<b>Ana:</b>one", "<b>Ana:</b>two", "<b>Ana:</b>three"}) {
        Writer args;
        args.writeString(text);
        ASSERT_TRUE(a.client.call(kChat, "SendMessage", args, CallTarget::All));
    }
    // Nothing has been pumped since the calls, so these lines came from within call itself.
    EXPECT_EQ(linesA.size(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return linesB.size() == 3; }));
    // Time for a repeated delivery to show; without it the comparison could run before a duplicate
    // arrived.
    pumpFor(100);
    EXPECT_EQ(linesA, linesB);
    EXPECT_EQ(sendersB, (std::vector<ActorId>{1, 1, 1}));
}

TEST_F(RoomTrafficTest, PropertiesTravelWithTheJoinAndChangesEchoToEveryoneTheSenderIncluded) {
    startServer();
    auto& a = connect();
    // Set before there is a room, so these values go with the create and raise no change event:
    // the later wait counts exactly one.
    a.client.setLocalProperties({{"Casco", std::int32_t{4}}, {"Rv", 0.25f}});
    a.client.setNickname("<color=#ffff00>Ana</color=#ffff00>");
    create(a, "dress");
    auto& b = connect();
    ASSERT_TRUE(join(b, "dress"));
    const Player* seen = b.client.player(1);
    ASSERT_NE(seen, nullptr);
    std::int32_t casco = 0;
    float rv = 0;
    EXPECT_TRUE(getProperty(seen->properties, "Casco", casco) && casco == 4);
    EXPECT_TRUE(getProperty(seen->properties, "Rv", rv) && rv == 0.25f);
    // The stored value is an integer, so asking for a float must fail rather than convert.
    EXPECT_FALSE(getProperty(seen->properties, "Casco", rv));
    EXPECT_EQ(seen->nickname, "<color=#ffff00>Ana</color=#ffff00>");

    b.client.setLocalProperties({{"Gafas", std::int32_t{2}}});
    ASSERT_TRUE(
        pumpUntil([&] { return a.events.propertyChanges.size() == 1 && b.events.propertyChanges.size() == 1; }));
    EXPECT_EQ(a.events.propertyChanges[0].first, 2);
    EXPECT_EQ(b.events.propertyChanges[0].first, 2);
    std::int32_t gafas = 0;
    EXPECT_TRUE(getProperty(a.client.player(2)->properties, "Gafas", gafas) && gafas == 2);
}

TEST_F(RoomTrafficTest, AJoinCarriesPlayersWhoseRecordsOutgrowOneClientMessage) {
    startServer();
    auto& a = connect();
    // Set in small steps, as each request must fit the server's message limit, until the room's
    // player list is larger than any one message a client may send.
    for (int part = 0; part < 3; ++part) {
        // Three tables of ten values of 300 characters make 9000 in all, handed over about 3000 at
        // a time. The keys run from k0 to k29 and do not repeat, so the tables add up to 30
        // entries.
        PropertyTable t;
        for (int i = 0; i < 10; ++i) {
            std::string key = "k";
            key += std::to_string(part * 10 + i);
            t[key] = std::string(300, static_cast<char>('a' + part));
        }
        a.client.setLocalProperties(t);
    }
    create(a, "big");
    auto& b = connect();
    ASSERT_TRUE(join(b, "big"));
    ASSERT_NE(b.client.player(1), nullptr);
    EXPECT_EQ(b.client.player(1)->properties.size(), 30u);

    // Past the server's bound for one player's record, a change is refused and not applied.
    b.client.setLocalProperties({{"huge1", std::string(3000, 'x')}, {"huge2", std::string(500, 'x')}});
    // With the 3500 characters above, these bring the total offered to 7000, 10500 and 14000,
    // which passes the bound on the way.
    for (int i = 0; i < 3; ++i) b.client.setLocalProperties({{"more" + std::to_string(i), std::string(3500, 'y')}});
    ASSERT_TRUE(pumpUntil([&] { return !b.events.refusals.empty(); }));
    EXPECT_EQ(b.events.refusals[0], Refusal::TooMany);
    pumpFor(100);
    // All five keys would be there if nothing had been turned down, so fewer than five shows a
    // change was left out.
    EXPECT_LT(a.client.player(2)->properties.size(), 5u);
}

// Whatever text the server takes from one client, every other client must take from the server:
// in a player's record at the join, in a change, in the room's options and in a remote call.
TEST_F(RoomTrafficTest, TextAsLongAsTheServerTakesReachesEveryClient) {
    startServer();
    const std::string longText(3000, 'm');
    auto& a = connect();
    a.client.setLocalProperties({{"motto", longText}});
    RoomOptions options;
    options.customProperties = {{"rules", longText}};
    create(a, "long", options);
    ObjectId id = a.client.instantiate("SMX", Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    auto& b = connect();
    ASSERT_TRUE(join(b, "long"));
    ASSERT_NE(b.client.player(1), nullptr);
    std::string text;
    EXPECT_TRUE(getProperty(b.client.player(1)->properties, "motto", text) && text == longText);
    EXPECT_TRUE(getProperty(b.client.roomOptions().customProperties, "rules", text) && text == longText);

    // One character more than before, so the new value cannot be mistaken for the one from the
    // join.
    a.client.setLocalProperties({{"motto", longText + "!"}});
    ASSERT_TRUE(pumpUntil([&] { return b.events.propertyChanges.size() == 1; }));
    EXPECT_TRUE(getProperty(b.client.player(1)->properties, "motto", text) && text == longText + "!");

    std::string heard;
    ASSERT_TRUE(pumpUntil([&] { return b.client.object(id) != nullptr; }));
    ObjectHandlers h;
    // heard stays empty until a text has been read, and the wait below relies on that.
    h.call = [&](std::string_view, Reader& args, ActorId) { args.readString(heard); };
    b.client.attach(id, h);
    Writer args;
    args.writeString(longText);
    a.client.call(id, "Shout", args, CallTarget::Others);
    ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, longText);
}

TEST_F(RoomTrafficTest, WithoutEchoOrCleanupTheSenderHearsNoEchoAndObjectsOutliveTheirOwner) {
    startServer();
    auto& a = connect();
    RoomOptions o;
    o.echoProperties = false;
    o.cleanupCacheOnLeave = false;
    create(a, "keep", o);
    auto& b = connect();
    ASSERT_TRUE(join(b, "keep"));
    EXPECT_FALSE(b.client.roomOptions().echoProperties);
    a.client.setLocalProperties({{"Kart", std::int32_t{3}}});
    ObjectId id = a.client.instantiate("KART", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(pumpUntil([&] { return b.events.propertyChanges.size() == 1 && b.client.object(id); }));
    pumpFor(100);
    // The other client has already had the change, and another 100 ms have passed, so an echo to
    // the sender would have come by now.
    EXPECT_TRUE(a.events.propertyChanges.empty());

    a.client.leaveRoom();
    ASSERT_TRUE(pumpUntil([&] { return b.client.players().size() == 1; }));
    pumpFor(100);
    EXPECT_NE(b.client.object(id), nullptr);
    // This client never met the owner, so its copy of the object has to come from what the server
    // kept.
    auto& c = connect();
    ASSERT_TRUE(join(c, "keep"));
    EXPECT_TRUE(pumpUntil([&] { return c.client.object(id) != nullptr; }));
}

TEST_F(RoomTrafficTest, APausedQueueHoldsRoomTrafficInOrderUntilTheSceneHasLoaded) {
    startServer();
    auto& owner = connect();
    create(owner, "load");
    ObjectId first = owner.client.instantiate("SMX", Vec3(0), Quat(1, 0, 0, 0));
    ObjectId second = owner.client.instantiate("KART", Vec3(0), Quat(1, 0, 0, 0));
    // Lets both objects reach the server before the joiner does, so they are already in the room
    // it enters.
    pumpFor(50);

    auto& joiner = connect();
    std::string loaded;
    joiner.client.setLevelLoader([&](const std::string& scene) { loaded = scene; });
    struct LoadOnJoin : RoomListener {
        RoomService* service;
        // Loading from inside the callback pauses the queue before the room traffic that follows
        // the join is handed out.
        void onJoinedRoom() override { service->loadLevel("Online"); }
    } loadOnJoin;
    loadOnJoin.service = &joiner.client;
    joiner.client.addListener(&loadOnJoin);
    ASSERT_TRUE(join(joiner, "load"));
    EXPECT_EQ(loaded, "Online");
    EXPECT_TRUE(joiner.client.messageQueuePaused());
    // Long enough for the two objects to arrive, so an empty list means they were held and not
    // merely late.
    pumpFor(150);
    EXPECT_TRUE(joiner.events.createdObjects.empty());

    joiner.client.setMessageQueuePaused(false);
    // Checked with no pump in between: setting the queue going hands out what was held within the
    // call.
    ASSERT_EQ(joiner.events.createdObjects.size(), 2u);
    EXPECT_EQ(joiner.events.createdObjects[0].id, first);
    EXPECT_EQ(joiner.events.createdObjects[1].id, second);
    // The listener is a local, while the client lives until TearDown, so it has to be taken off
    // here.
    joiner.client.removeListener(&loadOnJoin);
}

TEST_F(RoomTrafficTest, AClientDroppedMidRoomLosesItsObjectsWithinTheTimeout) {
    startServer();
    auto& stays = connect();
    create(stays, "ride");
    auto& drops = connect();
    ASSERT_TRUE(join(drops, "ride"));
    ObjectId id = drops.client.instantiate("SMX", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(pumpUntil([&] { return stays.client.object(id) != nullptr; }));

    drops.client.vanish();
    auto start = std::chrono::steady_clock::now();
    // The 5 s limit is looser than the 2500 ms checked below, so a slow drop fails there with its
    // measured time.
    ASSERT_TRUE(pumpUntil([&] { return stays.client.object(id) == nullptr; }, 5000));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LE(took.count(), 1000 + 1500);  // the 1 s timeout and ENet's resend steps
    EXPECT_EQ(stays.client.players().size(), 1u);
    EXPECT_EQ(server->statistics().playersConnected, 1);
}

}  // namespace
}  // namespace dl::test
