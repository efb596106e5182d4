// BM_FleetDirectory: rooms spread over several servers of one fleet, each one player's, with a
// private redis-server on a loopback port: what the directory costs per room per second, in the
// servers' heartbeats and in Redis's own CPU.
//
// Load on the room server: N real clients on loopback fill rooms of 49, each owning one vehicle
// that streams its pose and three part angles at 5 per second, with a chat line now and then.
// The server runs on its own thread so its CPU time can be read alone; while it is measured, the
// clients are shared among a few threads, so a state waits for its receiver's turn no longer than
// it would in a game. Every run is bounded: at most 490 clients and kServiceThreads threads, a
// fixed measuring window, and set-up steps that give up after a timeout.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "platform/directory/LocalRedis.h"
#include "platform/engine/Log.h"
#include "platform/net/RoomClient.h"
#include "server/RoomServer.h"

namespace {

using namespace dl;
using namespace dl::net;
using Clock = std::chrono::steady_clock;

constexpr int kRoomSize = 49;
constexpr int kMaxClients = 490;
constexpr double kWindowSeconds = 5.0;
// States written this close to the window's end are not counted: they may still be on the way.
constexpr double kLateSeconds = 0.3;
// What each datagram costs on the link beyond the UDP payload ENet counts: IPv4 and UDP headers.
constexpr double kIpUdpHeaderBytes = 28;
constexpr int kServiceThreads = 4;

std::uint32_t nowMicros() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
}

double threadCpuSeconds(pthread_t thread) {
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(thread, &id) != 0 || clock_gettime(id, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The states a run counts: those written in [fromUs, fromUs + spanUs) of the microsecond clock,
// wherever they are read, so a state still in flight at the window's end is not counted lost.
struct Window {
    std::uint32_t fromUs = 0, spanUs = 0;
    bool holds(std::uint32_t us) const { return spanUs != 0 && us - fromUs < spanUs; }
};

struct LoadClient : RoomListener {
    RoomClient client;
    std::vector<std::uint32_t>* latencies = nullptr;
    const Window* window = nullptr;
    std::uint64_t written = 0;  // states this client wrote inside the window
    std::string nickname;

    void onObjectCreated(const NetObject& o) override {
        ObjectHandlers h;
        if (o.isMine) {
            // The state is the game's own, value for value; the send time rides in the position
            // (two 16-bit halves of a microsecond clock, exact as floats), so it costs no byte
            // a player's state would not.
            h.writeStream = [this](Writer& w) {
                std::uint32_t sent = nowMicros();
                if (window->holds(sent)) ++written;
                w.writeVector3(Vec3(static_cast<float>(sent & 0xffff), static_cast<float>(sent >> 16), 2));
                w.writeQuaternion(Quat(1, 0, 0, 0));
                for (std::int16_t a : {std::int16_t(10), std::int16_t(3599), std::int16_t(1800)}) w.writeInt16(a);
            };
        } else {
            h.readStream = [this](Reader& r, std::uint32_t) {
                Vec3 p;
                Quat q;
                std::int16_t a;
                if (r.readVector3(p) && r.readQuaternion(q) && r.readInt16(a) && r.readInt16(a) && r.readInt16(a)) {
                    auto sent = static_cast<std::uint32_t>(p.x) | static_cast<std::uint32_t>(p.y) << 16;
                    if (window->holds(sent)) latencies->push_back(nowMicros() - sent);
                }
            };
        }
        client.attach(o.id, h);
    }
};

template <class Clients, class F>
bool serviceUntil(Clients& clients, F done, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        for (auto& c : clients) c->client.service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

void BM_RoomLoad(benchmark::State& state) {
    const int n = std::min<int>(static_cast<int>(state.range(0)), kMaxClients);
    log::setConsoleLevel(log::Level::Warning);  // a line per join would bury the figures
    server::ServerSettings settings;
    settings.port = 0;
    // Every client comes from loopback: one address, whose budget is that of all of them.
    settings.maxPeersPerAddress = kMaxClients;
    settings.addressMessagesPerSecond = settings.addressBytesPerSecond = 1e12;
    settings.addressJoinsPerSecond = settings.addressJoinBurst = 1e6;
    settings.maxRoomsPerAddress = kMaxClients;
    settings.allowedTemplates = {"SMX"};
    settings.chatMethod = "SendMessage";
    settings.chatOpen = "<b>";
    settings.chatClose = ":</b>";
    if (state.range(2) >= 0) settings.batchHoldMs = static_cast<std::uint32_t>(state.range(2));
    server::RoomServer server(settings);
    std::string error;
    if (!server.start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::atomic<bool> stop{false};
    std::thread serverThread([&] {
        pthread_setname_np(pthread_self(), "rooms-server");  // so a profile can pick it out
        server.run(stop);
    });
    std::vector<std::uint32_t> latencies;
    Window window;
    latencies.reserve(static_cast<std::size_t>(n) * kRoomSize * 5 * 8);

    for (auto _ : state) {
        std::vector<std::unique_ptr<LoadClient>> clients;
        RoomSettings rs;
        rs.serverAddress = "127.0.0.1:" + std::to_string(server.port());
        for (int i = 0; i < n; ++i) {
            auto& c = *clients.emplace_back(std::make_unique<LoadClient>());
            c.latencies = &latencies;
            c.window = &window;
            c.nickname = "Load" + std::to_string(i);
            c.client.addListener(&c);
            c.client.setNickname(c.nickname);
            c.client.setSendRate(1000);  // hand each state to the network at once, to time the relay alone
            c.client.setStreamWriteRate(5);
            c.client.connect(rs);
            c.client.setGameVersion("0.1");
        }
        auto all = [&](auto pred) {
            return std::all_of(clients.begin(), clients.end(), [&](auto& c) { return pred(*c); });
        };
        bool ready = serviceUntil(
            clients, [&] { return all([](LoadClient& c) { return c.client.isConnected(); }); }, 20);
        for (int i = 0; ready && i < n; i += kRoomSize)
            clients[i]->client.createRoom("load-" + std::to_string(i / kRoomSize), {});
        ready = ready && serviceUntil(
                             clients,
                             [&] {
                                 for (int i = 0; i < n; i += kRoomSize)
                                     if (!clients[i]->client.inRoom()) return false;
                                 return true;
                             },
                             20);
        // A client writes on the clock of its own join, so clients joining all at once write in
        // step and their states reach the server in bursts; spread over one write period, as
        // players come in one by one, they arrive one at a time: evenly (1), or at random
        // moments as players do (2: gaps drawn with the same mean, so a room's writers fall at
        // random phases and some come closer together than the even spread has them).
        const int spread = static_cast<int>(state.range(1));
        std::mt19937 joinRandom(7);
        std::exponential_distribution<double> gap(kRoomSize / 0.2);
        for (int i = 0; ready && i < n; ++i)
            if (i % kRoomSize) {
                clients[i]->client.joinRoom("load-" + std::to_string(i / kRoomSize));
                if (spread)
                    serviceUntil(
                        clients, [] { return false; }, spread == 2 ? gap(joinRandom) : 0.2 / kRoomSize);
            }
        ready = ready && serviceUntil(
                             clients, [&] { return all([](LoadClient& c) { return c.client.inRoom(); }); }, 30);
        if (!ready) {
            state.SkipWithError("clients did not all reach their rooms in time");
            break;
        }
        for (auto& c : clients) c->client.instantiate("SMX", Vec3(0), Quat(1, 0, 0, 0));
        serviceUntil(
            clients, [] { return false; }, 1.0);  // everyone has everyone's vehicle

        std::vector<std::uint64_t> sent0, received0, datagramsUp0, datagrams0;
        for (auto& c : clients) {
            sent0.push_back(c->client.bytesSent());
            received0.push_back(c->client.bytesReceived());
            datagramsUp0.push_back(c->client.datagramsSent());
            datagrams0.push_back(c->client.datagramsReceived());
        }
        double cpu0 = threadCpuSeconds(serverThread.native_handle());
        auto t0 = Clock::now();
        window.fromUs = nowMicros();
        window.spanUs = static_cast<std::uint32_t>((kWindowSeconds - kLateSeconds) * 1e6);
        // Each thread services its share of the clients and speaks for them: about one chat
        // line per player every ten seconds.
        const int threads = std::min(kServiceThreads, n);
        std::vector<std::vector<std::uint32_t>> heard(static_cast<std::size_t>(threads));
        std::vector<int> chats(static_cast<std::size_t>(threads), 0);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                std::vector<LoadClient*> mine;
                for (int i = t; i < n; i += threads) mine.push_back(clients[static_cast<std::size_t>(i)].get());
                auto& out = heard[static_cast<std::size_t>(t)];
                out.reserve(latencies.capacity() / static_cast<std::size_t>(threads));
                for (LoadClient* c : mine) c->latencies = &out;
                std::mt19937 random(static_cast<unsigned>(t + 1));
                std::uniform_int_distribution<std::size_t> pick(0, mine.size() - 1);
                auto nextChat = t0;
                auto every = std::chrono::microseconds(static_cast<long>(10e6 / static_cast<double>(mine.size())));
                serviceUntil(
                    mine,
                    [&] {
                        while (Clock::now() >= nextChat) {
                            LoadClient& c = *mine[pick(random)];
                            Writer args;
                            args.writeString("<b>" + c.nickname + ":</b>hello from the load");
                            c.client.call(5, "SendMessage", args, CallTarget::All);
                            ++chats[static_cast<std::size_t>(t)];
                            nextChat += every;
                        }
                        return false;
                    },
                    kWindowSeconds);
            });
        for (std::thread& w : workers) w.join();
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        latencies.clear();
        for (auto& h : heard) latencies.insert(latencies.end(), h.begin(), h.end());
        int chatLines = 0;
        for (int c : chats) chatLines += c;
        double cpu = threadCpuSeconds(serverThread.native_handle()) - cpu0;
        std::uint64_t up = 0, down = 0, datagramsUp = 0, datagrams = 0, written = 0;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            up += clients[i]->client.bytesSent() - sent0[i];
            datagramsUp += clients[i]->client.datagramsSent() - datagramsUp0[i];
            down += clients[i]->client.bytesReceived() - received0[i];
            datagrams += clients[i]->client.datagramsReceived() - datagrams0[i];
            written += std::exchange(clients[i]->written, 0);
        }
        window = {};
        const double expected = static_cast<double>(written) * (kRoomSize - 1);  // every room is full
        std::sort(latencies.begin(), latencies.end());
        auto quantile = [&](double q) {
            return latencies.empty() ? 0.0
                                     : latencies[static_cast<std::size_t>(q * double(latencies.size() - 1))] / 1000.0;
        };
        const double perClientSecond = 1.0 / seconds / n;
        state.counters["clients"] = n;
        state.counters["spread"] = spread;
        state.counters["hold_ms"] = static_cast<double>(settings.batchHoldMs);
        state.counters["cpuUsPerClient"] = 1e6 * cpu * perClientSecond;
        state.counters["datagramsPerClient"] = static_cast<double>(datagrams) * perClientSecond;
        state.counters["ipBytesDownPerClient"] = (static_cast<double>(down) +
                                                  kIpUdpHeaderBytes * static_cast<double>(datagrams)) *
                                                 perClientSecond;
        state.counters["ipBytesUpPerClient"] = (static_cast<double>(up) +
                                                kIpUdpHeaderBytes * static_cast<double>(datagramsUp)) *
                                               perClientSecond;
        state.counters["delivered"] = expected > 0 ? static_cast<double>(latencies.size()) / expected : 0;
        state.counters["p50ms"] = quantile(0.50);
        state.counters["p99ms"] = quantile(0.99);
        state.counters["chat_lines"] = chatLines;
        for (auto& c : clients) c->client.removeListener(c.get());
    }
    stop = true;
    serverThread.join();
}

void BM_FleetDirectory(benchmark::State& state) {
    const int servers = static_cast<int>(state.range(0));
    const int rooms = std::min<int>(static_cast<int>(state.range(1)), kMaxClients);
    log::setConsoleLevel(log::Level::Warning);
    directory::LocalRedis redis;
    if (!directory::LocalRedis::installed() || !redis.start()) {
        state.SkipWithError("redis-server is not installed (scripts/install-deps.sh installs it)");
        return;
    }
    std::vector<std::unique_ptr<server::RoomServer>> fleet;
    for (int i = 0; i < servers; ++i) {
        server::ServerSettings settings;
        settings.port = 0;
        settings.maxPeersPerAddress = kMaxClients;
        settings.addressJoinsPerSecond = settings.addressJoinBurst = 1e6;
        settings.maxRoomsPerAddress = kMaxClients;
        settings.directory = "redis://127.0.0.1:" + std::to_string(redis.port());
        std::string error;
        if (!fleet.emplace_back(std::make_unique<server::RoomServer>(settings))->start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    // The servers and clients take turns on this thread, so the counters are read between polls.
    std::vector<std::unique_ptr<LoadClient>> clients;
    auto pumpFor = [&](double seconds, auto done) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until && !done()) {
            for (auto& s : fleet) s->poll(0);
            for (auto& c : clients) c->client.service();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    for (auto _ : state) {
        clients.clear();
        for (int i = 0; i < rooms; ++i) {
            auto& c = *clients.emplace_back(std::make_unique<LoadClient>());
            RoomSettings rs;
            rs.serverAddress = "127.0.0.1:" + std::to_string(fleet[static_cast<std::size_t>(i % servers)]->port());
            c.client.connect(rs);
            c.client.setGameVersion("0.1");
        }
        auto all = [&](auto pred) {
            return std::all_of(clients.begin(), clients.end(), [&](auto& c) { return pred(*c); });
        };
        bool ready = pumpFor(20, [&] { return all([](LoadClient& c) { return c.client.isConnected(); }); });
        for (int i = 0; ready && i < rooms; ++i)
            clients[static_cast<std::size_t>(i)]->client.createRoom("fleet-" + std::to_string(i), {});
        ready = ready && pumpFor(20, [&] { return all([](LoadClient& c) { return c.client.inRoom(); }); });
        if (!ready) {
            state.SkipWithError("the rooms were not all made in time");
            break;
        }
        pumpFor(1.5, [] { return false; });  // every server has read every room once
        std::uint64_t micros0 = 0;
        for (auto& s : fleet) micros0 += s->counters().directoryMicros;
        double redis0 = redis.cpuSeconds();
        auto t0 = Clock::now();
        pumpFor(kWindowSeconds, [] { return false; });
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        std::uint64_t micros = 0;
        for (auto& s : fleet) micros += s->counters().directoryMicros;
        double redisCpu = redis.cpuSeconds() - redis0;
        state.counters["servers"] = servers;
        state.counters["rooms"] = rooms;
        state.counters["heartbeat_us_per_room_s"] = static_cast<double>(micros - micros0) / seconds / rooms;
        state.counters["redis_cpu_us_per_room_s"] = 1e6 * redisCpu / seconds / rooms;
        state.counters["heartbeat_ms_per_server_s"] = static_cast<double>(micros - micros0) / 1000 / seconds / servers;
    }
    clients.clear();
}

// Arguments: servers, rooms (one player each) spread over them.
BENCHMARK(BM_FleetDirectory)->ArgsProduct({{1, 3}, {49, 490}})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Arguments: clients, whether their joins (so their writes) are spread over a write period (1
// evenly, 2 at random moments), and how long the server holds states to send them together (-1:
// as long as it does by default).
BENCHMARK(BM_RoomLoad)
    ->ArgsProduct({{49, 196, 490}, {0, 1}, {-1}})
    ->ArgsProduct({{196, 490}, {2}, {-1}})
    ->ArgsProduct({{196, 490}, {1}, {0, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
