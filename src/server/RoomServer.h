#pragma once
// The room server: master server, lobby and rooms in one process, one thread. Clients of
// different game versions never see each other's rooms. It trusts nothing a client says: the
// sender of a message is the connection it came on, only an object's owner may stream or destroy
// it, and sizes, types and rates are checked; a bad message is dropped and counts against its
// sender, and a sender that keeps it up is dropped.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/Transport.h"

namespace dl::server {

using net::ActorId;
using net::ObjectId;
using net::PeerId;

struct ServerSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5056;  // 0: the system picks one
    std::string appId;          // empty: any application id is welcome
    std::size_t maxPeers = 4000;
    // Connections from one address; players behind one router share it.
    std::size_t maxPeersPerAddress = 64;
    std::uint32_t peerTimeoutMs = 10000;
    // A connection that has not said hello by then is dropped, so silent ones hold no slot.
    std::uint32_t helloTimeoutMs = 5000;

    std::size_t maxMessageBytes = 4096;
    double messagesPerSecond = 120;
    double messageBurst = 240;
    double bytesPerSecond = 128 * 1024;
    double byteBurst = 256 * 1024;
    // Rooms one connection may create: a burst, then one every this many seconds.
    double roomCreateBurst = 5;
    double roomCreateEverySeconds = 10;
    // Strikes a connection may collect (one back every strikeRecoverySeconds) before it is dropped.
    double strikesToDrop = 10;
    double strikeRecoverySeconds = 2;

    std::size_t maxNameBytes = 64;
    std::size_t maxNicknameBytes = 128;
    std::size_t maxMethodBytes = 64;
    std::size_t maxPropertyEntries = 32;
    // A player's properties in all, so a full room's player list still fits one join message.
    std::size_t maxPropertyBytes = 12 * 1024;
    std::size_t maxObjectsPerPlayer = 8;
    // Objects a room keeps, those of players gone included (rooms that keep them).
    std::size_t maxObjectsPerRoom = 512;
    std::uint8_t maxPlayersPerRoom = 255;  // also the room size when the options say 0
    std::size_t maxListedRooms = 1000;
    std::uint32_t maxEmptyRoomTtlMs = 60000;
    std::uint32_t roomListIntervalMs = 100;
    std::uint32_t statisticsIntervalMs = 1000;
    // How long the states bound for one client may wait for later ones to go on in the same
    // packet (at most 255): fewer, fuller packets for that much latency. 0: only the states of
    // one millisecond go together.
    std::uint32_t batchHoldMs = 0;

    // Names networked objects may be created from; any other is refused.
    std::vector<std::string> allowedTemplates;
    // Remote calls of this method carry a line that must begin with chatOpen + the sender's own
    // nickname + chatClose; empty: no such check.
    std::string chatMethod;
    std::string chatOpen;
    std::string chatClose;
};

struct ServerCounters {
    std::uint64_t refused = 0;
    std::uint64_t dropped = 0;  // connections dropped for abuse
    std::uint64_t relayed = 0;  // messages sent on to other clients
};

class RoomServer {
public:
    explicit RoomServer(ServerSettings settings);
    ~RoomServer();

    bool start(std::string* error);
    std::uint16_t port() const { return transport_.port(); }
    // Handles what arrived, waiting at most timeoutMs for the first event, then the timers.
    void poll(std::uint32_t timeoutMs = 0);
    // Polls until stop turns true.
    void run(const std::atomic<bool>& stop);

    net::Statistics statistics() const;
    const ServerCounters& counters() const { return counters_; }
    std::uint32_t clockMs() const;

    // The transport's three events, as poll() hands them on. Public so that a peer's traffic can
    // be delivered without a socket (the fuzzer does): a peer is any number not yet connected.
    void onConnected(PeerId peer);
    void onReceived(PeerId peer, std::span<const std::uint8_t> bytes);
    void onDisconnected(PeerId peer);
    // Sees every message the server sends, as it goes to the transport (the fuzzer checks that
    // each one reads whole).
    using SendWatcher = std::function<void(PeerId, std::span<const std::uint8_t>)>;
    void watchSends(SendWatcher watcher) { sendWatcher_ = std::move(watcher); }

private:
    struct Bucket {
        double tokens = 0, rate = 0, burst = 0;
        std::uint32_t lastMs = 0;
        void reset(double perSecond, double size, std::uint32_t now) { rate = perSecond; burst = tokens = size; lastMs = now; }
        bool take(double cost, std::uint32_t now);
    };
    struct Room;
    struct Session {
        PeerId peer = 0;
        std::string address;
        bool welcomed = false;
        bool inLobby = false;
        std::string version;
        std::string nickname;
        net::PropertyTable properties;
        Room* room = nullptr;
        ActorId actor = 0;
        std::uint32_t connectedMs = 0;
        Bucket messages, bytes, roomCreates, tolerance;
        std::uint32_t lastStrikeLogMs = 0;
        // The states bound for this client that wait for their hold to end; its buffer is
        // kept, so a steady stream allocates nothing. batchMs is the batch's stamp, lastStampMs
        // the relay millisecond of its latest run of states.
        net::Writer batch;
        std::uint32_t batchMs = 0, lastStampMs = 0;
    };
    struct Object {
        ObjectId id = 0;
        ActorId owner = 0;
        std::vector<std::uint8_t> created;  // the Created message later joiners receive
    };
    struct Room {
        std::string version;
        std::string name;
        net::RoomOptions options;
        std::uint8_t capacity = 0;
        std::vector<PeerId> members;  // in joining order
        ActorId nextActor = 1;
        std::vector<Object> objects;  // in creation order
        std::uint32_t emptyUntilMs = 0;  // when an empty room that is kept a while closes
    };

    bool handle(Session& s, net::Op op, net::Reader& r);
    bool hello(Session& s, net::Reader& r);
    bool createRoom(Session& s, net::Reader& r);
    bool joinRoom(Session& s, net::Reader& r);
    bool joinRandom(Session& s, net::Reader& r);
    bool setProperties(Session& s, net::Reader& r);
    bool instantiate(Session& s, net::Reader& r);
    bool destroyObject(Session& s, net::Reader& r);
    bool stream(Session& s, net::Reader& r);
    bool call(Session& s, net::Reader& r);

    void enter(Session& s, Room& room, bool created);
    void leave(Session& s);
    void removeObjectsOf(Room& room, ActorId owner);
    void closeRoom(Room& room);
    static std::vector<Object>::iterator findObject(Room& room, ObjectId id);
    Room* findRoom(const std::string& version, const std::string& name);
    net::RoomInfo infoOf(const Room& room) const;
    Session* session(PeerId peer);

    void send(PeerId peer, const net::Writer& w, bool stream = false) { send(peer, w.bytes(), stream); }
    void send(PeerId peer, std::span<const std::uint8_t> bytes, bool stream);
    void batchState(Session& to, ObjectId id, std::span<const std::uint8_t> body, std::uint32_t now);
    void sendBatch(Session& s);
    bool batchDue(std::uint32_t stampMs, std::uint32_t now) const;
    // Sends the batches whose hold is over, or every batch.
    void flushBatches(bool all);
    // How long a wait may last before the oldest batch is due.
    std::uint32_t waitMs(std::uint32_t timeoutMs) const;
    void sendToRoom(const Room& room, const net::Writer& w, PeerId except, bool stream = false);
    void sendRoomList(Session& s);
    void refuse(Session& s, net::Refusal code, net::Op op, ObjectId id, const std::string& why);
    // A message that breaks the rules: refused, and one strike; too many and the peer goes.
    void strike(Session& s, net::Refusal code, net::Op op, ObjectId id, const std::string& why);
    void dropPeer(Session& s, const std::string& why);
    void changed(const Room& room);
    void timers();
    std::string who(const Session& s) const;

    ServerSettings settings_;
    net::Transport transport_;
    std::set<std::string, std::less<>> templates_;
    std::unordered_map<PeerId, Session> sessions_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Room>> rooms_;
    std::set<std::string> dirtyPools_;
    bool statisticsDirty_ = false;
    std::uint32_t nextListMs_ = 0;
    std::uint32_t nextStatisticsMs_ = 0;
    std::uint32_t nextSweepMs_ = 0;
    std::uint64_t roomSerial_ = 0;
    std::chrono::steady_clock::time_point epoch_;
    std::mt19937 random_;
    net::Writer out_;
    std::uint32_t batchHoldMs_ = 0;
    // Clients with states waiting, with their batch's stamp, oldest first. An entry whose batch
    // has gone already (sent full, or its client left) is passed over.
    std::deque<std::pair<PeerId, std::uint32_t>> batched_;
    bool backlog_ = false;
    ServerCounters counters_;
    SendWatcher sendWatcher_;
};

}  // namespace dl::server
