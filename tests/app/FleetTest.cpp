// A fleet of three dirtline-rooms behind one Redis directory, all on loopback: one lobby and one
// online count for all, joins by name and at random that land wherever the room is, the first
// claim of a name winning, a server killed with -9 leaving the lists in time, and Redis stopped
// leaving each server serving its own rooms until it returns.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "online/Nickname.h"
#include "platform/directory/Directory.h"
#include "platform/directory/LocalRedis.h"
#include "platform/net/RoomClient.h"

namespace {

using namespace dl::test;
using namespace std::chrono_literals;
using dl::net::ConnectionState;
using dl::net::Refusal;
using Clock = std::chrono::steady_clock;

// What one headless player hears of its joins.
struct Player : dl::net::RoomListener {
    dl::net::RoomClient client;
    bool joined = false, lost = false;
    Refusal failed = Refusal::None;
    // The client is given this object's address, so a Player must not move; the fixture holds each
    // one by unique_ptr.
    explicit Player(const std::string& nickname) {
        client.addListener(this);
        client.setNickname(dl::nickname::wrap(nickname, dl::nickname::colours[0]));
        client.setGameVersion("0.1");
    }
    ~Player() override { client.removeListener(this); }
    void onJoinedRoom() override { joined = true; }
    // The three kinds of refusal share one field, which keeps its value until a test resets it.
    void onJoinRoomFailed(Refusal code, std::string_view) override { failed = code; }
    void onJoinRandomFailed(Refusal code, std::string_view) override { failed = code; }
    void onCreateRoomFailed(Refusal code, std::string_view) override { failed = code; }
    void onDisconnected(std::string_view) override { lost = true; }
    bool lists(const std::string& room) const {
        const auto& rooms = client.roomList();
        return std::any_of(rooms.begin(), rooms.end(), [&](const auto& r) { return r.name == room; });
    }
};

class FleetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!dl::directory::LocalRedis::installed())
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps.sh installs it)";
        // Kept for the whole test: the servers are given this address once, so a restarted Redis
        // must come back on the same port.
        redisPort_ = dl::directory::LocalRedis::freePort();
        startRedis();
        for (Child& server : servers_) {
            server = startProgram(DIRTLINE_ROOMS_BINARY,
                                  {"--host", "127.0.0.1", "--port", "0", "--directory",
                                   "redis://127.0.0.1:" + std::to_string(redisPort_)},
                                  true);
            // Each server is started with port 0 and prints the port it got as its first line.
            // Waiting for that line also means the server is up before a player connects.
            std::string line = readLine(server.out);
            ASSERT_FALSE(line.empty()) << "a fleet server did not start";
            ports_.push_back(line);
        }
    }

    void TearDown() override {
        players_.clear();
        for (Child& server : servers_)
            if (server.pid > 0) {
                kill(server.pid, SIGTERM);
                waitExit(server.pid);
                close(server.out);
                close(server.err);
            }
        stopRedis();
    }

    void startRedis() { ASSERT_TRUE(redis_.start(redisPort_)) << "redis-server did not start"; }
    void stopRedis() { redis_.stop(); }
    // SIGKILL cannot be caught, so the server gets no chance to withdraw its rooms. It is reaped
    // before this returns, and the emptied slot keeps TearDown away from it.
    void killServer(int i) {
        kill(servers_[i].pid, SIGKILL);
        waitExit(servers_[i].pid);
        close(servers_[i].out);
        close(servers_[i].err);
        servers_[i] = {};
    }

    // A player connected to server i, on the master server.
    Player& connected(int i, const std::string& nickname) {
        players_.push_back(std::make_unique<Player>(nickname));
        Player& p = *players_.back();
        dl::net::RoomSettings settings;
        settings.serverAddress = "127.0.0.1:" + ports_[static_cast<std::size_t>(i)];
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(p.client.connect(settings));
        EXPECT_TRUE(pumpUntil([&] { return p.client.state() == ConnectionState::OnMaster; }));
        return p;
    }
    // Services every player, not just the one waited for, because a join may also have to show up
    // at the others. The condition is checked after each pass, on this one thread, and false means
    // the limit ran out.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 8000ms) {
        auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            for (auto& p : players_) p->client.service();
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // The player makes the room, or joins it by name, and is in it.
    void creates(Player& p, const std::string& room) {
        ASSERT_TRUE(p.client.createRoom(room, publicRoom()));
        // The joined flag is never cleared, so this wait means something only for a player's first
        // room.
        ASSERT_TRUE(pumpUntil([&] { return p.joined; }));
    }
    void joins(Player& p, const std::string& room) {
        ASSERT_TRUE(p.client.joinRoom(room));
        ASSERT_TRUE(pumpUntil([&] { return p.joined; }));
        EXPECT_EQ(p.client.room().name, room);
    }
    static dl::net::RoomOptions publicRoom() {
        dl::net::RoomOptions o;
        o.maxPlayers = 49;
        o.emptyRoomTtlMs = 0;
        return o;
    }
    // Ends the server and returns what it wrote to stderr, so it belongs at the end of a test. The
    // emptied slot tells TearDown there is nothing left to stop.
    std::string serverLog(int i) {
        kill(servers_[i].pid, SIGTERM);
        waitExit(servers_[i].pid);
        std::string text = readAll(servers_[i].err);
        close(servers_[i].out);
        close(servers_[i].err);
        servers_[i] = {};
        return text;
    }

    std::uint16_t redisPort_ = 0;
    dl::directory::LocalRedis redis_;
    std::array<Child, 3> servers_;
    // The port of each server as printed, at the same index as in servers_.
    std::vector<std::string> ports_;
    std::vector<std::unique_ptr<Player>> players_;
};

TEST_F(FleetTest, PlayersOfDifferentServersMeetByNameAtRandomAndInOneListAndCount) {
    Player& ana = connected(0, "Ana");
    Player& bo = connected(1, "Bo");
    creates(ana, "Meet");
    // At once, before any heartbeat could have told server 1: asked of the directory directly.
    joins(bo, "Meet");
    // Both must see two players: that shows one shared room, not two of the same name on different
    // servers.
    ASSERT_TRUE(pumpUntil([&] { return ana.client.players().size() == 2 && bo.client.players().size() == 2; }));
    EXPECT_EQ(bo.failed, Refusal::None);

    // Server 2 lists the room held by server 0, and counts the fleet's players.
    Player& cy = connected(2, "Cy");
    // Cy is alone on server 2, so a count of 3 has to include Ana and Bo from the other servers.
    ASSERT_TRUE(pumpUntil([&] { return cy.client.statistics().playersConnected == 3; }));
    ASSERT_TRUE(cy.client.joinLobby());
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& r : cy.client.roomList())
            if (r.name == "Meet" && r.playerCount == 2 && r.maxPlayers == 49) return true;
        return false;
    }));

    // The only open room of the pool is on server 0: a random join from server 2 lands there.
    ASSERT_TRUE(cy.client.joinRandomRoom());
    ASSERT_TRUE(pumpUntil([&] { return cy.joined; }));
    EXPECT_EQ(cy.client.room().name, "Meet");
    ASSERT_TRUE(pumpUntil([&] { return ana.client.players().size() == 3; }));
    EXPECT_FALSE(ana.lost || bo.lost || cy.lost);
}

TEST_F(FleetTest, TwoServersRacingForOneNameMakeOneRoom) {
    // Each round takes a fresh name and fresh players; the last one has Racer4 and Racer5 compete
    // for Race2.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Player& a = connected(1, "Racer" + std::to_string(round * 2));
        Player& b = connected(2, "Racer" + std::to_string(round * 2 + 1));
        std::string name = "Race" + std::to_string(round);
        ASSERT_TRUE(a.client.createRoom(name, publicRoom()));
        // Sent with no servicing in between, so neither player has had an answer when the second
        // request goes out.
        ASSERT_TRUE(b.client.createRoom(name, publicRoom()));
        ASSERT_TRUE(pumpUntil(
            [&] { return (a.joined || a.failed != Refusal::None) && (b.joined || b.failed != Refusal::None); }));
        // Exactly one may get in; two rooms or two refusals both fail here.
        EXPECT_NE(a.joined, b.joined);
        EXPECT_EQ((a.joined ? b : a).failed, Refusal::NameTaken);
    }
}

TEST_F(FleetTest, ARoomOfAServerKilledWithNineLeavesEveryListWithinFiveSeconds) {
    Player& host = connected(0, "Host");
    Player& guest = connected(0, "Guest");
    creates(host, "Doomed");
    joins(guest, "Doomed");
    Player& watcher = connected(1, "Watcher");
    ASSERT_TRUE(watcher.client.joinLobby());
    // The room has to be seen first, or its absence later would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return watcher.lists("Doomed"); }));

    killServer(0);
    auto killed = Clock::now();
    // The wait is longer than the five seconds allowed, so a room that goes after 5.5 s passes
    // here and fails on the measured time below.
    ASSERT_TRUE(pumpUntil([&] { return !watcher.lists("Doomed"); }, 6000ms));
    EXPECT_LE(Clock::now() - killed, 5s);
    // Nor can anyone be sent there any more.
    Player& late = connected(2, "Late");
    ASSERT_TRUE(late.client.joinRoom("Doomed"));
    // joinRoom returning true is not yet a join: the refusal comes later, through the listener.
    ASSERT_TRUE(pumpUntil([&] { return late.failed != Refusal::None; }));
    EXPECT_EQ(late.failed, Refusal::NoSuchRoom);
}

TEST_F(FleetTest, WithRedisStoppedEachServerServesItsOwnRoomsAndTheyRejoinWhenItReturns) {
    stopRedis();
    // Host and guest share server 1, so creating, listing and joining need nothing from another
    // server.
    Player& host = connected(1, "Host");
    Player& guest = connected(1, "Guest");
    creates(host, "Island");
    ASSERT_TRUE(guest.client.joinLobby());
    ASSERT_TRUE(pumpUntil([&] { return guest.lists("Island"); }));
    ASSERT_TRUE(guest.client.joinRoom("Island"));
    ASSERT_TRUE(pumpUntil([&] { return guest.joined && host.client.players().size() == 2; }));

    // The servers keep running throughout. Far is on server 2 and can learn of a room on server 1
    // only once both use the directory again.
    startRedis();
    Player& far = connected(2, "Far");
    ASSERT_TRUE(far.client.joinLobby());
    ASSERT_TRUE(pumpUntil([&] { return far.lists("Island"); }));
    ASSERT_TRUE(far.client.joinRoom("Island"));
    ASSERT_TRUE(pumpUntil([&] { return far.joined && host.client.players().size() == 3; }));
}

TEST_F(FleetTest, AnEntryThatDoesNotReadOrNamesNoServerOfTheFleetIsNeverFollowed) {
    const std::string port = std::to_string(redisPort_);
    auto cli = [&](const std::string& args) {
        return std::system(("redis-cli -p " + port + " " + args + " >/dev/null").c_str());
    };
    if (cli("PING") != 0) GTEST_SKIP() << "redis-cli is not installed";
    // The version matches the one Player sets, so these entries fall among the rooms the players
    // here look for.
    const std::string broken = dl::directory::Directory::roomKey("0.1", "Broken");
    const std::string foreign = dl::directory::Directory::roomKey("0.1", "Foreign");
    // Each entry has one thing wrong. This one names a real server, but its player count is not a
    // number; the next reads well, but its owner is none of the three servers.
    ASSERT_EQ(cli("HSET " + broken + " owner 127.0.0.1:" + ports_[0] + " players lots capacity 49 open 1 visible 1"),
              0);
    ASSERT_EQ(cli("HSET " + foreign + " owner 127.0.0.9:5056 players 3 capacity 49 open 1 visible 1"), 0);

    Player& p = connected(1, "Probe");
    ASSERT_TRUE(p.client.joinLobby());
    Player& q = connected(2, "Other");
    ASSERT_TRUE(q.client.createRoom("Real", publicRoom()));
    // Real is created after the two bad entries were written, so once it is listed, their absence
    // is not just a list that has yet to catch up.
    ASSERT_TRUE(pumpUntil([&] { return p.lists("Real"); }));
    EXPECT_FALSE(p.lists("Broken"));
    EXPECT_FALSE(p.lists("Foreign"));
    for (const char* name : {"Broken", "Foreign"}) {
        SCOPED_TRACE(name);
        // Without the reset, the refusal for Broken would end the wait for Foreign at once.
        p.failed = Refusal::None;
        ASSERT_TRUE(p.client.joinRoom(name));
        ASSERT_TRUE(pumpUntil([&] { return p.failed != Refusal::None; }));
        EXPECT_EQ(p.failed, Refusal::NoSuchRoom);
    }
    EXPECT_FALSE(p.lost);
    // Server 1 is the one the probe asked. Reading its log stops it, so the check that the probe
    // kept its connection comes first.
    const std::string log = serverLog(1);
    EXPECT_NE(log.find("skipped entry " + broken + ": players"), std::string::npos) << log;
}

}  // namespace
