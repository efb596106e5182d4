// What one address may take of the server, all its connections together: each budget refuses
// its address past its limit with the reason, and leaves every other address alone. A client
// that does not read is dropped once its queue passes the cap.
#include "RoomFixture.h"

#include "platform/engine/Log.h"

namespace dl::test {
namespace {

class AddressBudgetTest : public RoomFixture {
protected:
    // The budgets of a real server, small enough to reach in a test.
    static Settings budgeted() {
        Settings s = testSettings();
        s.maxPeersPerAddress = 3;
        s.addressMessagesPerSecond = 40;
        s.addressBytesPerSecond = 64 * 1024;
        s.addressJoinsPerSecond = 0.5;
        s.addressJoinBurst = 3;
        s.maxRoomsPerAddress = 2;
        s.maxLobbyBytesPerAddress = 1024;
        return s;
    }
    void SetUp() override { startServer(budgeted()); }

    static bool refusedFor(const HostileClient& c, Refusal code, std::string_view why) {
        for (const Refused& r : c.refusals())
            if (r.code == code && r.text.find(why) != std::string::npos) return true;
        return false;
    }
    RoomOptions listing(std::size_t bytes) {
        RoomOptions o;
        o.emptyRoomTtlMs = 60000;
        o.customProperties = {{"blob", std::string(bytes, 'x')}};
        o.lobbyProperties = {"blob"};
        return o;
    }
};

TEST_F(AddressBudgetTest, AConnectionOverTheAddressLimitHearsWhyAndIsLogged) {
    log::Capture captured;
    for (int i = 0; i < 3; ++i) raw("0.1", "p" + std::to_string(i), "127.0.0.3");
    HostileClient& fourth = opened("127.0.0.3");
    ASSERT_TRUE(pumpUntil([&] { return fourth.gone; }));
    EXPECT_TRUE(refusedFor(fourth, Refusal::TooMany, "too many connections from this address"));
    EXPECT_TRUE(captured.contains("Refused connection: 127.0.0.3:"));
    EXPECT_EQ(server->counters().refusedConnections, 1u);
    // Another address is let in; a game client turned away says why it was.
    HostileClient& other = raw("0.1", "other", "127.0.0.4");
    ASSERT_TRUE(pumpUntil([&] { return other.count(Op::Welcome) == 1; }));
    for (int i = 0; i < 3; ++i) raw("0.1", "q" + std::to_string(i), "127.0.0.1");
    ASSERT_TRUE(pumpUntil([&] { return raws.back()->count(Op::Welcome) == 1; }));
    auto& limited = *clients.emplace_back(std::make_unique<TestClient>());
    RoomSettings rs;
    rs.serverAddress = address();
    ASSERT_TRUE(limited.client.connect(rs));
    ASSERT_TRUE(pumpUntil([&] { return limited.events.disconnected == 1; }));
    EXPECT_NE(limited.events.disconnectedBecause.find("too many connections from this address"), std::string::npos)
        << limited.events.disconnectedBecause;
}

TEST_F(AddressBudgetTest, JoinsAndLeavesOfOneAddressShareABudgetAndAnotherAddressJoinsStill) {
    HostileClient& host = raw("0.1", "host", "127.0.0.2");
    host.send(HostileClient::createRoom("track"));
    ASSERT_TRUE(pumpUntil([&] { return host.actor != 0; }));
    HostileClient& a = raw("0.1", "a", "127.0.0.3");
    HostileClient& b = raw("0.1", "b", "127.0.0.3");
    // A burst of three: join, leave (a leave always goes, but it counts), join; the next is refused.
    a.send(HostileClient::named(Op::JoinRoom, "track"));
    a.send(HostileClient::message(Op::LeaveRoom));
    b.send(HostileClient::named(Op::JoinRoom, "track"));
    ASSERT_TRUE(pumpUntil([&] { return b.actor != 0 && a.count(Op::Left) == 1; }));
    a.send(HostileClient::named(Op::JoinRoom, "track"));
    ASSERT_TRUE(pumpUntil([&] { return refusedFor(a, Refusal::TooMany, "too many joins from this address"); }));
    HostileClient& elsewhere = raw("0.1", "c", "127.0.0.4");
    rawJoin(elsewhere, "track");
    EXPECT_FALSE(a.gone);
}

TEST_F(AddressBudgetTest, AnAddressHoldsSoManyRoomsAndSoManyLobbyBytes) {
    HostileClient& maker = raw("0.1", "maker", "127.0.0.3");
    auto make = [&](const std::string& name, std::size_t bytes) {
        const std::size_t before = maker.refusals().size();
        const ActorId was = maker.actor;
        maker.send(HostileClient::createRoom(name, listing(bytes)));
        EXPECT_TRUE(pumpUntil([&] { return maker.refusals().size() > before || maker.actor != was; }));
        const bool made = maker.refusals().size() == before;
        if (made) {
            const int left = maker.count(Op::Left);
            maker.send(HostileClient::message(Op::LeaveRoom));  // the room stays, empty, for its time
            EXPECT_TRUE(pumpUntil([&] { return maker.count(Op::Left) > left; }));
            maker.actor = 0;
        }
        return made;
    };
    EXPECT_FALSE(make("big", 2000));  // lists more than the address may
    EXPECT_TRUE(refusedFor(maker, Refusal::TooMany, "lobby properties"));
    EXPECT_TRUE(make("one", 400));
    EXPECT_FALSE(make("two", 700));  // 400 + 700 over 1024
    EXPECT_TRUE(make("two", 300));
    EXPECT_FALSE(make("three", 0));  // two open rooms already
    EXPECT_TRUE(refusedFor(maker, Refusal::TooMany, "too many rooms from this address"));
    HostileClient& other = raw("0.1", "other", "127.0.0.4");
    other.send(HostileClient::createRoom("three", listing(400)));
    EXPECT_TRUE(pumpUntil([&] { return other.actor != 0; }));
}

TEST_F(AddressBudgetTest, MessagesOfOneAddressShareABudgetWithoutAStrikeOnAnyOne) {
    HostileClient& a = raw("0.1", "a", "127.0.0.3");
    HostileClient& b = raw("0.1", "b", "127.0.0.3");
    HostileClient& c = raw("0.1", "c", "127.0.0.4");
    ASSERT_TRUE(pumpUntil([&] { return a.count(Op::Welcome) && b.count(Op::Welcome) && c.count(Op::Welcome); }));
    // Fifty each at once: under each connection's own limit, over the burst of eighty the
    // address's forty a second allow.
    for (int i = 0; i < 50; ++i)
        for (HostileClient* p : {&a, &b, &c}) p->send(HostileClient::setProperties({{"n", std::int32_t{i}}}));
    ASSERT_TRUE(pumpUntil([&] {
        return refusedFor(a, Refusal::RateLimited, "from this address") ||
               refusedFor(b, Refusal::RateLimited, "from this address");
    }));
    pumpFor(100);
    EXPECT_TRUE(c.refusals().empty());
    EXPECT_FALSE(a.gone || b.gone);
    EXPECT_EQ(server->counters().dropped, 0u);
}

TEST_F(AddressBudgetTest, AClientThatDoesNotReadIsDroppedOnceItsQueuePassesTheCap) {
    Settings s = testSettings();
    s.maxQueuedBytesPerPeer = 128 * 1024;
    server.reset();
    startServer(s);
    log::Capture captured;
    std::vector<TestClient*> talkers = {&connect("0.1", "talker"), &connect("0.1", "second")};
    create(*talkers[0], "track");
    ASSERT_TRUE(join(*talkers[1], "track"));
    auto& reader = connect("0.1", "reader");
    ASSERT_TRUE(join(reader, "track"));
    HostileClient& deaf = raw("0.1", "deaf", "127.0.0.5");
    rawJoin(deaf, "track");
    int heard = 0;
    ObjectHandlers counting;
    counting.call = [&](std::string_view, Reader&, ActorId) { ++heard; };
    reader.client.attach(7, counting);
    // The deaf one stops reading: everything the room says waits for it.
    auto it = std::find_if(raws.begin(), raws.end(), [&](const auto& p) { return p.get() == &deaf; });
    std::unique_ptr<HostileClient> notPumped = std::move(*it);
    raws.erase(it);
    Writer args;
    args.writeString(std::string(1000, 'x'));
    // Each talker well under its own limits: a kilobyte every ten milliseconds.
    for (int i = 0; i < 400 && server->counters().dropped == 0; ++i) {
        for (TestClient* t : talkers) t->client.call(7, "Say", args, CallTarget::Others);
        pumpFor(10);
    }
    EXPECT_TRUE(pumpUntil([&] { return server->counters().dropped == 1; }));
    EXPECT_TRUE(captured.contains("does not read"));
    EXPECT_LT(server->queuedBytes(), 512u * 1024);
    const int before = heard;
    talkers[0]->client.call(7, "Say", args, CallTarget::Others);
    EXPECT_TRUE(pumpUntil([&] { return heard > before; }));
    EXPECT_EQ(reader.client.players().size(), 3u);
    EXPECT_TRUE(talkers[0]->events.refusals.empty());
}

}  // namespace
}  // namespace dl::test
