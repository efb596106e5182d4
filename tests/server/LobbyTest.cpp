// Connecting, pools, the lobby's room list and joining rooms, against a real server.
#include "RoomFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/engine/Log.h"

namespace dl::test {
namespace {

// Adds the start that the list-counting tests share: watching returns with one list received, so
// they count from 1.
class LobbyTest : public RoomFixture {
protected:
    // A server whose lists go at most every intervalMs, and a client in its lobby with the first.
    TestClient& watching(std::uint32_t intervalMs) {
        auto settings = testSettings();
        settings.roomListIntervalMs = intervalMs;
        startServer(settings);
        auto& watcher = connect();
        watcher.client.joinLobby();
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this method
        // has to return the watcher.
        EXPECT_TRUE(pumpUntil([&] { return watcher.events.roomListUpdates == 1; }));
        return watcher;
    }
};

TEST_F(LobbyTest, ClientsReachTheMasterServerAndSeeTheApplicationStatistics) {
    startServer();
    auto& a = connect();
    auto& b = connect();
    // Statistics come from the server in their own time, so they are waited for. Client a never
    // joins the lobby and still gets them.
    ASSERT_TRUE(pumpUntil([&] { return a.client.statistics().playersConnected == 2; }));
    create(b, "room");
    // All three numbers must hold in one snapshot: of the two clients b counts in the room and a
    // on the master server, 1 + 1 = 2.
    ASSERT_TRUE(pumpUntil([&] {
        const Statistics& s = a.client.statistics();
        return s.playersInRooms == 1 && s.playersOnMaster == 1 && s.rooms == 1;
    }));
    EXPECT_EQ(a.client.state(), ConnectionState::OnMaster);
    EXPECT_EQ(a.events.connectedToMaster, 1);
}

TEST_F(LobbyTest, ClientsOfOneGameVersionMeetOnlyEachOther) {
    startServer();
    auto& host = connect("0.1");
    create(host, "shared");
    auto& same = connect("0.1");
    auto& other = connect("Isla");
    same.client.joinLobby();
    other.client.joinLobby();
    // Both lists must have come first: the room table of a client that has had no list is empty as
    // well, and would prove nothing about the pools.
    ASSERT_TRUE(pumpUntil([&] { return same.events.roomListUpdates > 0 && other.events.roomListUpdates > 0; }));
    EXPECT_NE(same.events.listed("shared"), nullptr);
    EXPECT_TRUE(other.events.rooms.empty());

    EXPECT_FALSE(join(other, "shared"));
    // The join by name has already failed, so this failure is the second entry and the order of
    // the two reasons can be checked.
    ASSERT_TRUE(other.client.joinRandomRoom());
    ASSERT_TRUE(pumpUntil([&] { return other.events.joinFailures.size() == 2; }));
    EXPECT_EQ(other.events.joinFailures, (std::vector<Refusal>{Refusal::NoSuchRoom, Refusal::NoRoomAvailable}));
    EXPECT_EQ(other.client.state(), ConnectionState::OnMaster);

    // The same name in another pool is another room.
    create(other, "shared");
    // One player shows that a new room was made; entering the host's room would have given two.
    EXPECT_EQ(other.client.players().size(), 1u);
    EXPECT_TRUE(join(same, "shared"));
    // The host and this client: the join by name led to the room of its own version, not to the
    // one just made by the other.
    EXPECT_EQ(same.client.players().size(), 2u);
}

TEST_F(LobbyTest, TheListCarriesVisibleRoomsWithCountsAndFollowsChanges) {
    startServer();
    auto& watcher = connect();
    watcher.client.joinLobby();
    ASSERT_TRUE(pumpUntil([&] { return watcher.events.joinedLobby == 1; }));
    EXPECT_TRUE(watcher.events.rooms.empty());

    auto& alone = connect();
    create(alone, "alone");
    auto& hidden = connect();
    RoomOptions priv;
    priv.visible = false;
    create(hidden, "secret", priv);
    // A room with only its creator is listed with its count; the game's list decides what to show.
    ASSERT_TRUE(pumpUntil([&] { return watcher.events.listed("alone") != nullptr; }));
    EXPECT_EQ(watcher.events.listed("alone")->playerCount, 1);
    EXPECT_TRUE(watcher.events.listed("alone")->open);

    auto& second = connect();
    ASSERT_TRUE(join(second, "alone"));
    ASSERT_TRUE(pumpUntil([&] {
        // Each pass looks the room up again, since the list may have changed, and tests for null
        // before reading the count.
        auto* r = watcher.events.listed("alone");
        return r && r->playerCount == 2;
    }));
    // Gives a further list time to arrive; without the wait the private room could be missing only
    // because no list had come since.
    pumpFor(100);
    EXPECT_EQ(watcher.events.listed("secret"), nullptr);

    second.client.leaveRoom();
    alone.client.leaveRoom();
    // Both players have left, and this room was made without an emptyRoomTtlMs, so it goes from
    // the list with the last of them.
    ASSERT_TRUE(pumpUntil([&] { return watcher.events.listed("alone") == nullptr; }));
    EXPECT_EQ(alone.events.left, 1);
    EXPECT_EQ(alone.events.connectedToMaster, 2);  // back on the master server
    EXPECT_EQ(alone.client.state(), ConnectionState::OnMaster);
}

TEST_F(LobbyTest, AListGoesOnlyWhenItChangedAndAtMostOncePerInterval) {
    auto& watcher = watching(300);
    // A private room is in no list: the list is the same, so none goes.
    auto& hidden = connect();
    RoomOptions priv;
    priv.visible = false;
    create(hidden, "secret", priv);
    // Longer than the 300 ms interval, so a list set off by the private room would have arrived by
    // now.
    pumpFor(400);
    EXPECT_EQ(watcher.events.roomListUpdates, 1);
    // Four rooms at once: what a list carries is coalesced, one list per interval at most.
    std::vector<TestClient*> hosts;
    // The hosts connect before the clock starts, so the time measured covers only the making of
    // the rooms.
    for (int i = 0; i < 4; ++i) hosts.push_back(&connect());
    const auto from = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) hosts[i]->client.createRoom("r" + std::to_string(i), {});
    ASSERT_TRUE(pumpUntil([&] { return watcher.events.rooms.size() == 4; }));
    // Leaves out the first list, which watching had already waited for.
    const int lists = watcher.events.roomListUpdates - 1;
    const auto took = std::chrono::steady_clock::now() - from;
    // One list may go at once and one more for each full interval. The division drops the
    // remainder: 250 ms allows 1 + 0 = 1 list, 650 ms allows 1 + 2 = 3.
    EXPECT_LE(lists, 1 + static_cast<int>(took / std::chrono::milliseconds(300)));
    // More than two intervals, so lists sent by the clock alone would show up in the count.
    pumpFor(700);
    EXPECT_EQ(watcher.events.roomListUpdates, 1 + lists);  // nothing changed since
    // Joining the lobby again asks for the list, changed or not.
    watcher.client.leaveLobby();
    watcher.client.joinLobby();
    // The count stood at 1 + lists, so exactly one more has come.
    ASSERT_TRUE(pumpUntil([&] { return watcher.events.roomListUpdates == 2 + lists; }));
    EXPECT_EQ(watcher.events.rooms.size(), 4u);
}

TEST_F(LobbyTest, UpdatesAreCoalesced) {
    auto& watcher = watching(400);
    std::vector<TestClient*> hosts;
    for (int i = 0; i < 4; ++i) hosts.push_back(&connect());
    for (int i = 0; i < 4; ++i) hosts[i]->client.createRoom("r" + std::to_string(i), {});
    ASSERT_TRUE(pumpUntil([&] { return watcher.events.rooms.size() == 4; }));
    // The first list plus one for each of the four rooms would make 5; at most 3 means that
    // changes were gathered.
    EXPECT_LE(watcher.events.roomListUpdates, 3);
}

TEST_F(LobbyTest, TheListShowsOnlyTheListedPropertiesAndAnEmptyRoomStaysItsTime) {
    startServer();
    auto& watcher = connect();
    watcher.client.joinLobby();
    auto& host = connect();
    RoomOptions o;
    o.customProperties = {{"map", std::string("Isla")}, {"secret", std::int32_t{42}}};
    // Names the keys that the lobby may see: "map" is listed with its value, while "secret" is
    // known only inside the room.
    o.lobbyProperties = {"map"};
    // Keeps the room for 300 ms after its last player has left. The late client below has to
    // connect and join within that time.
    o.emptyRoomTtlMs = 300;
    create(host, "kept", o);
    ASSERT_TRUE(pumpUntil([&] { return watcher.events.listed("kept") != nullptr; }));
    EXPECT_EQ(watcher.events.listed("kept")->properties, (PropertyTable{{"map", std::string("Isla")}}));
    EXPECT_EQ(host.client.roomOptions().customProperties.size(), 2u);

    host.client.leaveRoom();
    // The room must still be listed, now with no players, which tells an empty room that is kept
    // from one that is gone.
    ASSERT_TRUE(pumpUntil([&] {
        auto* r = watcher.events.listed("kept");
        return r && r->playerCount == 0;
    }));
    auto& late = connect();
    EXPECT_TRUE(join(late, "kept"));
    late.client.leaveRoom();
    // The late client's leaving empties the room a second time, and with nobody coming back it now
    // runs out its time.
    ASSERT_TRUE(pumpUntil([&] { return watcher.events.listed("kept") == nullptr; }));
    EXPECT_FALSE(join(late, "kept"));
}

TEST_F(LobbyTest, ARoomAloneWithItsCreatorIsJoinableByNameAndAtRandom) {
    startServer();
    auto& a = connect();
    create(a, "mine");
    EXPECT_EQ(a.events.created, 1);
    EXPECT_EQ(a.events.joined, 1);
    EXPECT_EQ(a.client.room().name, "mine");
    auto& byName = connect();
    EXPECT_TRUE(join(byName, "mine"));
    auto& atRandom = connect();
    ASSERT_TRUE(atRandom.client.joinRandomRoom());
    ASSERT_TRUE(pumpUntil([&] { return atRandom.client.inRoom(); }));
    EXPECT_EQ(atRandom.client.room().name, "mine");
    // The random join found the existing room and did not make one of its own.
    EXPECT_EQ(atRandom.events.created, 0);
    ASSERT_TRUE(pumpUntil([&] { return a.client.players().size() == 3; }));
    // Two and not three: the creator's own arrival is not among the players it saw enter.
    EXPECT_EQ(a.events.entered.size(), 2u);
    // Actor numbers follow the order of joining, and everyone knows who is local.
    EXPECT_EQ(atRandom.client.localPlayer().actor, 3);
    EXPECT_TRUE(atRandom.client.player(3)->isLocal);
    EXPECT_FALSE(atRandom.client.player(1)->isLocal);
}

TEST_F(LobbyTest, APrivateRoomIsJoinedOnlyByItsExactName) {
    startServer();
    auto& a = connect();
    RoomOptions priv;
    priv.visible = false;
    create(a, "Hideout", priv);
    auto& b = connect();
    // The private room is the only one on the server, so a random join that could pick it would
    // succeed here.
    ASSERT_TRUE(b.client.joinRandomRoom());
    ASSERT_TRUE(pumpUntil([&] { return !b.events.joinFailures.empty(); }));
    EXPECT_EQ(b.events.joinFailures[0], Refusal::NoRoomAvailable);
    // Differs from the real name only in the case of its first letter, so names are compared
    // exactly.
    EXPECT_FALSE(join(b, "hideout"));
    EXPECT_TRUE(join(b, "Hideout"));
}

TEST_F(LobbyTest, CapacityIsAnEightBitFieldAndAFullRoomRefusesTheNext) {
    startServer();
    // fits counts the host too and is out of the three clients that each case tries. A maxPlayers
    // of 0 turns none of them away.
    struct Case {
        std::uint8_t maxPlayers;
        std::size_t fits;
    };
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{0, 3}}) {
        // Cast to int because an eight-bit value would be printed as a character.
        SCOPED_TRACE(int(c.maxPlayers));
        std::string name = "cap" + std::to_string(c.maxPlayers);
        auto& host = connect();
        RoomOptions o;
        o.maxPlayers = c.maxPlayers;
        create(host, name, o);
        EXPECT_EQ(host.client.room().maxPlayers, c.maxPlayers);
        // Starts at 1 for the host, then two more clients try: a maximum of 2 gives 1 + 1 + 0 = 2.
        std::size_t in = 1;
        for (int i = 0; i < 2; ++i) in += join(connect(), name) ? 1 : 0;
        EXPECT_EQ(in, c.fits);
        if (c.fits < 3) {
            // The last client to connect is the one turned away in both small rooms: with a
            // maximum of 2, the first joiner takes the free place and the next finds the room
            // full.
            EXPECT_EQ(clients.back()->events.joinFailures, std::vector<Refusal>{Refusal::RoomFull});
        }
    }
    auto& big = connect();
    RoomOptions o;
    // 257 - 1 is 256, one more than eight bits hold, so the cast leaves 0, the value that let all
    // three in above.
    o.maxPlayers = static_cast<std::uint8_t>(257 - 1);  // "257" typed: wraps to 0
    create(big, "wrapped", o);
    EXPECT_EQ(big.client.room().maxPlayers, 0);
}

TEST_F(LobbyTest, ClosedRoomsAndTakenNamesAreRefusedWithTheirReason) {
    startServer();
    auto& a = connect();
    RoomOptions closed;
    closed.open = false;
    create(a, "shut", closed);
    auto& b = connect();
    EXPECT_FALSE(join(b, "shut"));
    // A closed room still holds its name, so creating under that name is refused as well, for a
    // different reason.
    ASSERT_TRUE(b.client.createRoom("shut", {}));
    ASSERT_TRUE(pumpUntil([&] { return b.events.joinFailures.size() == 2; }));
    EXPECT_EQ(b.events.joinFailures, (std::vector<Refusal>{Refusal::RoomClosed, Refusal::NameTaken}));
    EXPECT_FALSE(b.client.joinRoom(""));  // refused here, without a request
}

TEST_F(LobbyTest, AConnectionIsRefusedUnlessDisconnected) {
    startServer();
    auto& a = connect();
    RoomSettings rs;
    rs.serverAddress = address();
    EXPECT_FALSE(a.client.connect(rs));
    a.client.disconnect();
    // Checked with no pumping in between: disconnect changes the state and reports the event
    // before it returns.
    EXPECT_EQ(a.client.state(), ConnectionState::Disconnected);
    EXPECT_EQ(a.events.disconnected, 1);
    EXPECT_TRUE(a.client.connect(rs));
    // The count runs over both connections of this client, so the second arrival makes it 2.
    EXPECT_TRUE(pumpUntil([&] { return a.events.connectedToMaster == 2; }));
}

// A frame that holds the thread past the timeout (a long scene load, here with the server on the
// same thread) is the client's own stall, not the server's silence: both resume and stay connected.
TEST_F(LobbyTest, AStallOfTheClientsOwnThreadIsNotALostServer) {
    startServer();
    TestClient& c = connect("0.1", "", "", 600);
    // Client and server share this thread, so neither is served for 900 ms, well past the 600 ms
    // given to connect.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    pumpFor(300);
    EXPECT_EQ(c.client.state(), ConnectionState::OnMaster);
    EXPECT_EQ(c.events.disconnected, 0);
}

TEST_F(LobbyTest, NoServerAtTheAddressEndsInDisconnectedWithinTheTimeout) {
    startServer();
    // A socket that holds a loopback port and never answers.
    int silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port in a is still 0, so bind takes any free one. getsockname then writes the chosen
    // port back into a, where the address below reads it.
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len);
    TestClient c;
    RoomSettings rs;
    rs.serverAddress = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    rs.timeoutMs = 500;
    ASSERT_TRUE(c.client.connect(rs));
    EXPECT_EQ(c.client.state(), ConnectionState::Connecting);
    // This client is not made through connect(), so the loop serves it itself. Five seconds is ten
    // times its timeout and only keeps a failing test from hanging.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (c.events.disconnected == 0 && std::chrono::steady_clock::now() < until) {
        c.client.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(c.events.disconnected, 1);
    EXPECT_EQ(c.events.connectedToMaster, 0);
    EXPECT_EQ(c.client.state(), ConnectionState::Disconnected);
    close(silent);
}

TEST_F(LobbyTest, NamesWithALineBreakAreRefusedAndFakeNoLogLine) {
    startServer();
    // Must exist before the names reach the server, so that what is logged about them is caught.
    log::Capture captured;
    TestClient c;
    c.client.setGameVersion("0.1\n[warning] forged");
    RoomSettings rs;
    rs.serverAddress = address();
    ASSERT_TRUE(c.client.connect(rs));
    ASSERT_TRUE(pumpUntil([&] {
        // pumpUntil knows nothing of a client made by hand, so the condition serves it on every
        // pass.
        c.client.service();
        return c.events.disconnected == 1;
    }));
    EXPECT_EQ(c.events.connectedToMaster, 0);

    auto& a = connect();
    ASSERT_TRUE(a.client.createRoom("evil\n[warning] Dropped: everyone", {}));
    ASSERT_TRUE(pumpUntil([&] { return !a.events.joinFailures.empty(); }));
    // Unlike the bad version, which ends the connection, a bad room name is answered as a failed
    // request.
    EXPECT_EQ(a.events.joinFailures[0], Refusal::BadMessage);
    // Searches for the text straight after a line break, the only place where it would pass for a
    // log line of its own; quoted inside a line it does no harm.
    EXPECT_FALSE(captured.contains("\n[warning] Dropped: everyone"));
    EXPECT_FALSE(captured.contains("\n[warning] forged"));
}

TEST_F(LobbyTest, AnotherApplicationIdIsTurnedAway) {
    auto settings = testSettings();
    settings.appId = "dirtline-app";
    startServer(settings);
    TestClient c;
    RoomSettings rs;
    rs.serverAddress = address();
    rs.appId = "someone-else";
    ASSERT_TRUE(c.client.connect(rs));
    ASSERT_TRUE(pumpUntil([&] {
        c.client.service();
        return c.events.disconnected == 1;
    }));
    // The refusal comes before the client counts as connected, so the game never sees this server
    // as reached.
    EXPECT_EQ(c.events.connectedToMaster, 0);
}

}  // namespace
}  // namespace dl::test
