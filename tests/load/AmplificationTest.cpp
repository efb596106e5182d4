// Amplification from one address, under every per-connection limit, against dirtline-rooms as
// players meet it: a child process on a loopback port the system picks, attackers from
// 127.0.0.3, bystanders from addresses of their own. Each run measures what the server grows by
// (its resident memory, from /proc), bytes out per byte in, and a bystander's round trip in a
// room of its own, quiet and under attack. Every loop is bounded in count and time, all traffic
// stays on loopback, and the figures go to stdout for the record.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/ChildProcess.h"
#include "online/Nickname.h"
#include "server/HostileClient.h"

namespace dl::test {
namespace {

using Clock = std::chrono::steady_clock;
using H = HostileClient;

double since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
std::string nick(const std::string& name) { return nickname::wrap(name, nickname::colours[0]); }
std::string blob(std::size_t bytes, char c) { return std::string(bytes, c); }
std::string roomName(std::size_t maker, int n) {
    std::string name = "r";
    name += std::to_string(maker);
    name += '-';
    name += std::to_string(n);
    return name;
}

// dirtline-rooms of this build, its log drained so it never blocks on a full pipe.
class RoomsProcess {
public:
    explicit RoomsProcess(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--host", "127.0.0.1", "--port", "0"});
        child_ = startProgram(DIRTLINE_ROOMS_BINARY, args, true);
        drain_ = std::thread([this] {
            char buffer[4096];
            ssize_t n;
            while ((n = read(child_.err, buffer, sizeof buffer)) > 0) {
                std::lock_guard<std::mutex> lock(m_);
                if (log_.size() < (1 << 20)) log_.append(buffer, static_cast<std::size_t>(n));
            }
        });
        const std::string line = readLine(child_.out);
        port = static_cast<std::uint16_t>(std::atoi(line.c_str()));
    }
    ~RoomsProcess() {
        kill(child_.pid, SIGTERM);
        waitExit(child_.pid);
        drain_.join();
        close(child_.out);
        close(child_.err);
    }
    double residentMb() const {
        std::ifstream statm("/proc/" + std::to_string(child_.pid) + "/statm");
        std::size_t size = 0, resident = 0;
        statm >> size >> resident;
        return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
    }
    std::string log() {
        std::lock_guard<std::mutex> lock(m_);
        return log_;
    }
    std::uint16_t port = 0;

private:
    Child child_;
    std::thread drain_;
    std::mutex m_;
    std::string log_;
};

// Waits, pumping, until the condition holds or timeoutMs passes.
template <class F>
bool pumpUntil(std::vector<H*> clients, F done, int timeoutMs = 5000) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until) {
        for (H* c : clients) c->pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A player alone in a room of its own, from its own address, on a thread of its own: every
// 10 ms it sets a property and times the server's echo of it.
class Bystander {
public:
    void start(std::uint16_t port) {
        ASSERT_TRUE(c_.open(port, "127.0.0.2"));
        c_.keep = false;
        c_.onMessage = [this](std::span<const std::uint8_t> bytes) { echoed(bytes); };
        ASSERT_TRUE(pumpUntil({&c_}, [&] { return c_.connected; }));
        c_.send(H::hello("0.1", nick("bystander")));
        c_.send(H::createRoom("quiet"));
        ASSERT_TRUE(pumpUntil({&c_}, [&] { return c_.actor != 0; }));
        thread_ = std::thread([this] {
            for (int i = 0; !stop_ && i < 100000; ++i) {
                {
                    std::lock_guard<std::mutex> lock(m_);
                    sent_.push_back(Clock::now());
                }
                c_.send(H::setProperties({{"t", std::int32_t{i}}}));
                const auto next = Clock::now() + std::chrono::milliseconds(10);
                while (Clock::now() < next) {
                    c_.pump();
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            }
        });
    }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    ~Bystander() { stop(); }
    // The 99th percentile of the round trips of pings sent in [from, to); a ping never echoed
    // counts as the window's length.
    double p99(Clock::time_point from, Clock::time_point to) {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<double> trips;
        for (std::size_t i = 0; i < sent_.size(); ++i) {
            if (sent_[i] < from || sent_[i] >= to) continue;
            trips.push_back(i < rtt_.size() && rtt_[i] >= 0
                                ? rtt_[i]
                                : std::chrono::duration<double, std::milli>(to - from).count());
        }
        if (trips.empty()) return 1e9;
        std::sort(trips.begin(), trips.end());
        return trips[std::min(trips.size() - 1, trips.size() * 99 / 100)];
    }

private:
    void echoed(std::span<const std::uint8_t> bytes) {
        Reader r(bytes, serverMessageLimits());
        std::uint8_t op;
        ActorId actor;
        PropertyTable t;
        std::int32_t i = 0;
        if (!(r.readHeader(op) && static_cast<Op>(op) == Op::PropertiesSet && r.readInt32(actor) && r.readTable(t) &&
              getProperty(t, "t", i)))
            return;
        std::lock_guard<std::mutex> lock(m_);
        if (i < 0 || static_cast<std::size_t>(i) >= sent_.size()) return;
        if (rtt_.size() <= static_cast<std::size_t>(i)) rtt_.resize(static_cast<std::size_t>(i) + 1, -1);
        rtt_[static_cast<std::size_t>(i)] = since(sent_[static_cast<std::size_t>(i)]);
    }

    H c_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::vector<Clock::time_point> sent_;
    std::vector<double> rtt_;
};

// Clients made, said hello and waiting on the master server, from one address or one each.
std::vector<std::unique_ptr<H>> clients(std::uint16_t port, int n, const std::string& name,
                                        const std::function<std::string(int)>& from,
                                        const PropertyTable& properties = {}) {
    std::vector<std::unique_ptr<H>> out;
    std::vector<H*> all;
    for (int i = 0; i < n; ++i) {
        out.push_back(std::make_unique<H>());
        EXPECT_TRUE(out.back()->open(port, from(i)));
        out.back()->keep = false;
        all.push_back(out.back().get());
    }
    EXPECT_TRUE(pumpUntil(all, [&] { return std::all_of(all.begin(), all.end(), [](H* c) { return c->connected; }); }));
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)]->send(H::hello("0.1", nick(name + std::to_string(i)), properties));
    return out;
}

struct Figures {
    double quietP99 = 0, attackP99 = 0, growthMb = 0, outPerIn = 0;
    void print(const char* run) const {
        std::printf(
            "%s: bystander p99 %.1f ms quiet, %.1f ms under attack; server grew %.1f MB; %.1f bytes out per byte in\n",
            run, quietP99, attackP99, growthMb, outPerIn);
    }
};

// The quiet figure, or the noise of a shared machine's scheduler, whichever is larger.
constexpr double kQuietFloorMs = 5;
constexpr int kQuietMs = 800;
constexpr int kAttackMs = 2500;

// Runs `attack` (which returns when told to stop, bounded by its own count) for attackMs after
// a quiet spell, sampling the server's memory, and gives the bystander's figures.
Figures measure(RoomsProcess& rooms, Bystander& bystander, const std::function<void(const std::atomic<bool>&)>& attack,
                int attackMs = kAttackMs) {
    Figures f;
    const auto quietFrom = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMs));
    const auto attackFrom = Clock::now();
    const double before = rooms.residentMb();
    std::atomic<bool> stop{false};
    std::thread attacker([&] { attack(stop); });
    double most = before;
    while (since(attackFrom) < attackMs) {
        most = std::max(most, rooms.residentMb());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto attackTo = Clock::now();
    stop = true;
    attacker.join();
    f.growthMb = std::max(most, rooms.residentMb()) - before;
    f.quietP99 = bystander.p99(quietFrom, attackFrom);
    f.attackP99 = bystander.p99(attackFrom + std::chrono::milliseconds(100), attackTo);
    return f;
}

class Amplification : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(rooms.port, 0);
        bystander.start(rooms.port);
    }
    // What every run must stay within, whatever else it measures.
    void expectWithin(const Figures& f, const char* run) {
        f.print(run);
        EXPECT_LT(f.growthMb, 100);
        EXPECT_LT(f.attackP99, 2 * std::max(f.quietP99, kQuietFloorMs));
    }
    RoomsProcess rooms;
    Bystander bystander;
};

TEST_F(Amplification, JoiningAndLeavingABigRoomFromOneAddressGrowsNoServerAndSlowsNoWelcome) {
    // Forty riders from addresses of their own, each with as many property bytes as a player may
    // hold, in one room; they read all the while.
    auto members = clients(rooms.port, 40, "m", [](int i) { return "127.0.1." + std::to_string(i + 1); },
                           {{"a", blob(2900, 'a')}});
    for (auto& m : members)
        for (const char* key : {"b", "c", "d"}) m->send(H::setProperties({{key, blob(2900, key[0])}}));
    members[0]->send(H::createRoom("big"));
    std::vector<H*> all;
    for (auto& m : members) all.push_back(m.get());
    ASSERT_TRUE(pumpUntil(all, [&] { return members[0]->actor != 0; }));
    for (std::size_t i = 1; i < members.size(); ++i) members[i]->send(H::named(Op::JoinRoom, "big"));
    ASSERT_TRUE(
        pumpUntil(all, [&] { return std::all_of(all.begin(), all.end(), [](H* c) { return c->actor != 0; }); }));
    // What the members were sent while the attack ran, counted by the thread that reads for them.
    std::atomic<bool> reading{true};
    std::atomic<int> phase{0};  // 1 while the attack runs, 2 after
    std::uint64_t membersGot = 0;
    std::thread readers([&] {
        auto received = [&] {
            std::uint64_t n = 0;
            for (H* m : all) n += m->transport.bytesReceived();
            return n;
        };
        int seen = 0;
        for (int n = 0; reading && n < 1000000; ++n) {
            for (H* m : all) m->pump();
            if (phase != seen) {
                seen = phase;
                membersGot = received() - membersGot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    // Five connections of one address that never read, each joining and leaving twenty times a
    // second, for three seconds.
    auto attackers = clients(rooms.port, 5, "x", [](int) { return "127.0.0.3"; }, {{"a", blob(2900, 'x')}});
    std::uint64_t attackIn = 0;
    double welcomeMs = 0;
    Figures f = measure(
        rooms, bystander,
        [&](const std::atomic<bool>& stop) {
            const std::uint64_t sentBefore = [&] {
                std::uint64_t n = 0;
                for (auto& a : attackers) n += a->transport.bytesSent();
                return n;
            }();
            phase = 1;
            auto start = Clock::now();
            for (int i = 0; !stop && i < 100000; ++i) {
                for (auto& a : attackers)
                    a->send(i % 2 == 0 ? H::named(Op::JoinRoom, "big") : H::message(Op::LeaveRoom));
                if (i == 80) {  // a newcomer's welcome, two seconds into the attack
                    H late;
                    auto asked = Clock::now();
                    if (late.open(rooms.port, "127.0.0.4") && pumpUntil({&late}, [&] { return late.connected; })) {
                        asked = Clock::now();
                        late.send(H::hello("0.1", nick("late")));
                        pumpUntil(
                            {&late}, [&] { return late.count(Op::Welcome) > 0; }, 4000);
                    }
                    welcomeMs = since(asked);
                }
                std::this_thread::sleep_until(start + std::chrono::milliseconds(25 * (i + 1)));
            }
            for (auto& a : attackers) attackIn += a->transport.bytesSent();
            attackIn -= sentBefore;
            phase = 2;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        },
        3000);
    reading = false;
    readers.join();
    bystander.stop();
    f.outPerIn = static_cast<double>(membersGot) / static_cast<double>(std::max<std::uint64_t>(attackIn, 1));
    expectWithin(f, "join churn");
    std::printf("join churn: a newcomer's welcome took %.1f ms\n", welcomeMs);
    EXPECT_LT(welcomeMs, 500);
}

TEST_F(Amplification, RoomsFromOneAddressSendALobbyPlayerLittleAndOnlyWhatChanged) {
    H watcher;
    ASSERT_TRUE(watcher.open(rooms.port, "127.0.0.5"));
    watcher.keep = false;
    std::atomic<std::uint64_t> listBytes{0};
    std::atomic<int> lists{0};
    watcher.onMessage = [&](std::span<const std::uint8_t> b) {
        if (b.size() >= 2 && static_cast<Op>(b[1]) == Op::RoomList) {
            listBytes += b.size();
            ++lists;
        }
    };
    ASSERT_TRUE(pumpUntil({&watcher}, [&] { return watcher.connected; }));
    watcher.send(H::hello("0.1", nick("watcher")));
    watcher.send(H::message(Op::JoinLobby));
    ASSERT_TRUE(pumpUntil({&watcher}, [&] { return lists > 0; }));
    std::atomic<bool> watching{true};
    std::thread watch([&] {
        for (int n = 0; watching && n < 1000000; ++n) {
            watcher.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    // Sixty connections of one address make as many empty listed rooms with 3.5 KB of lobby
    // properties as they may, and keep them changing by joining and leaving them.
    auto attackers = clients(rooms.port, 60, "r", [](int) { return "127.0.0.3"; });
    RoomOptions kept;
    kept.emptyRoomTtlMs = 60000;
    kept.customProperties = {{"blob", blob(3500, 'r')}};
    kept.lobbyProperties = {"blob"};
    std::uint64_t attackIn = 0;
    double seconds = 0;
    std::uint64_t listBytesInAttack = 0;
    Figures f = measure(rooms, bystander, [&](const std::atomic<bool>& stop) {
        const std::uint64_t listBefore = listBytes;
        const auto start = Clock::now();
        for (int i = 0; !stop && i < 100000; ++i) {
            for (std::size_t k = 0; k < attackers.size(); ++k) {
                H& a = *attackers[k];
                if (i % 2 == 0)
                    a.send(i < 12 ? H::createRoom(roomName(k, i), kept)
                                  : H::named(Op::JoinRoom, roomName((k + 1) % attackers.size(), 0)));
                else a.send(H::message(Op::LeaveRoom));
            }
            std::this_thread::sleep_until(start + std::chrono::milliseconds(50 * (i + 1)));
        }
        seconds = since(start) / 1000;
        listBytesInAttack = listBytes - listBefore;
        for (auto& a : attackers) attackIn += a->transport.bytesSent();
    });
    watching = false;
    watch.join();
    bystander.stop();
    const double listRate = static_cast<double>(listBytesInAttack) / seconds / (1 << 20);
    f.outPerIn = static_cast<double>(listBytesInAttack) / static_cast<double>(std::max<std::uint64_t>(attackIn, 1));
    expectWithin(f, "lobby lists");
    std::printf("lobby lists: the lobby player got %.3f MB/s of room lists, %d lists in all\n", listRate, lists.load());
    EXPECT_LT(listRate, 1.0);
}

TEST_F(Amplification, ManyConnectionsOfOneAddressEachUnderItsLimitsSlowNoBystander) {
    // Sixty connections of one address, each sending just under its own message and byte limits:
    // a kilobyte a call, a hundred and ten calls a second, relayed to the others in their room
    // (those the address's join budget kept out set a property of that size instead).
    auto attackers = clients(rooms.port, 60, "f", [](int) { return "127.0.0.3"; });
    std::vector<H*> all;
    for (auto& a : attackers) all.push_back(a.get());
    attackers[0]->send(H::createRoom("flood"));
    ASSERT_TRUE(pumpUntil(all, [&] { return attackers[0]->actor != 0; }));
    for (std::size_t i = 1; i < attackers.size(); ++i) attackers[i]->send(H::named(Op::JoinRoom, "flood"));
    // Joins from one address may be refused past its budget; whoever got in attacks.
    pumpUntil(
        all, [&] { return std::all_of(all.begin(), all.end(), [](H* c) { return c->actor != 0; }); }, 3000);
    Writer ping;
    ping.writeString(blob(1000, 'f'));
    const Writer call = H::call(1, "Ping", ping);
    const Writer property = H::setProperties({{"f", blob(1000, 'f')}});
    std::uint64_t in = 0, out = 0;
    Figures f = measure(rooms, bystander, [&](const std::atomic<bool>& stop) {
        std::uint64_t sentBefore = 0, gotBefore = 0;
        for (H* a : all) {
            sentBefore += a->transport.bytesSent();
            gotBefore += a->transport.bytesReceived();
        }
        const auto start = Clock::now();
        for (int i = 0; !stop && i < 100000; ++i) {
            for (H* a : all)
                if (!a->gone) a->send(a->actor != 0 ? call : property);
            for (H* a : all) a->pump();
            std::this_thread::sleep_until(start + std::chrono::microseconds(9100 * (i + 1)));
        }
        for (H* a : all) {
            in += a->transport.bytesSent();
            out += a->transport.bytesReceived();
        }
        in -= sentBefore;
        out -= gotBefore;
    });
    bystander.stop();
    f.outPerIn = static_cast<double>(out) / static_cast<double>(std::max<std::uint64_t>(in, 1));
    expectWithin(f, "many connections");
}

}  // namespace
}  // namespace dl::test
