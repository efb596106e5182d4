#pragma once
// The room server: master server, lobby and rooms in one process, one thread. Clients of
// different game versions never see each other's rooms. It trusts nothing a client says: the
// sender of a message is the connection it came on, only an object's owner may stream or destroy
// it, and sizes, types, numbers, texts and rates are checked; a bad message is dropped and counts
// against its sender, and a sender that keeps it up is dropped. What one address may take of the
// server is bounded too (AddressBudget.h), and so is what waits for a client that does not read.
//
// Its sources follow its seams: RoomServer.cpp (connections, what arrives, refusals),
// RoomServerRooms.cpp (rooms, joining, leaving, names), RoomServerRelay.cpp (objects,
// properties, states, calls and sending), RoomServerLobby.cpp (room lists, statistics, timers).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/directory/Directory.h"
#include "platform/net/Protocol.h"
#include "platform/net/StateCodec.h"
#include "platform/net/Transport.h"
#include "server/AddressBudget.h"
#include "server/ServerSettings.h"

namespace dl::server {

using net::ActorId;
using net::ObjectId;
using net::PeerId;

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
    // Bytes waiting in the transport for clients to take them.
    std::size_t queuedBytes() const { return transport_.queuedBytes(); }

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
    struct Room;
    struct Session {
        PeerId peer = 0;
        std::string address, host;  // host: the address without its port
        AddressBudget* budget = nullptr;
        bool welcomed = false;
        bool inLobby = false;
        std::string version;
        std::string nickname;  // as the player chose it
        std::string shown;     // as its room shows it: no one else there holds the same name
        net::PropertyTable properties;
        Room* room = nullptr;
        ActorId actor = 0;
        std::uint32_t connectedMs = 0;
        Bucket messages, bytes, roomCreates, tolerance;
        std::uint32_t lastStrikeLogMs = 0;
        // The lobby list this client last got, by its pool's count of changes; asked for anew
        // on joining the lobby. No list goes before nextListMs.
        std::uint64_t listVersion = 0;
        bool listWanted = false;
        std::uint32_t nextListMs = 0;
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
        net::StateKey key;                  // what its relayed states are deltas against
    };
    struct Room {
        std::string version;
        std::string name;
        net::RoomOptions options;
        std::uint8_t capacity = 0;
        std::vector<PeerId> members;  // in joining order
        ActorId nextActor = 1;
        std::vector<Object> objects;     // in creation order
        std::uint32_t emptyUntilMs = 0;  // when an empty room that is kept a while closes
        AddressBudget* creator = nullptr;
        std::size_t lobbyBytes = 0;
        bool nameHeldElsewhere = false;  // the fleet's directory gave the name to another server
    };
    // One game version's lobby: the serial of its list's last change, and the list as last
    // written (built: the serial it was written for).
    struct Pool {
        std::uint64_t version = 0;
        std::uint64_t builtVersion = ~std::uint64_t{0};
        std::vector<std::uint8_t> list;
        bool empty = true;
    };

    // --- RoomServer.cpp ---
    bool handle(Session& s, net::Op op, net::Reader& r);
    bool hello(Session& s, net::Reader& r);
    bool setNickname(Session& s, net::Reader& r);
    bool acceptable(Session& s, std::span<const std::uint8_t> bytes, std::uint32_t now);
    void refuseConnection(PeerId peer, const std::string& host, const std::string& why);
    Session* session(PeerId peer);
    std::string who(const Session& s) const;
    void refuse(Session& s, net::Refusal code, net::Op op, ObjectId id, const std::string& why,
                std::uint8_t protocolVersion = net::kProtocolVersion);
    // A message that breaks the rules: refused, and one strike; too many and the peer goes.
    void strike(Session& s, net::Refusal code, net::Op op, ObjectId id, const std::string& why);
    // Drops a peer: what is queued for it goes first (so a refusal arrives), unless it holds so
    // much that it plainly does not read.
    void dropPeer(Session& s, const std::string& why);
    void forget(Session& s);
    void dropOverQueued();

    // --- RoomServerRooms.cpp ---
    bool createRoom(Session& s, net::Reader& r);
    bool joinRoom(Session& s, net::Reader& r);
    bool joinRandom(Session& s, net::Reader& r);
    bool mayJoin(Session& s, net::Op op);
    void enter(Session& s, Room& room, bool created);
    void leave(Session& s);
    void closeRoom(Room& room);
    Room* findRoom(const std::string& version, const std::string& name);
    net::RoomInfo infoOf(const Room& room) const;
    bool nicknameAllowed(std::string_view nickname) const;
    // The nickname as this room shows it: itself, or the first variant no other member holds.
    std::string shownIn(const Room& room, const Session& s) const;
    std::string nicknameKey(std::string_view nickname) const;

    // --- RoomServerRelay.cpp ---
    bool setProperties(Session& s, net::Reader& r);
    bool instantiate(Session& s, net::Reader& r);
    bool destroyObject(Session& s, net::Reader& r);
    bool stream(Session& s, net::Reader& r);
    bool call(Session& s, net::Reader& r);
    bool chatLineAllowed(const Session& s, const net::Reader& args) const;
    void removeObjectsOf(Room& room, ActorId owner);
    static std::vector<Object>::iterator findObject(Room& room, ObjectId id);
    void send(PeerId peer, const net::Writer& w, bool stream = false) { send(peer, w.bytes(), stream); }
    void send(PeerId peer, std::span<const std::uint8_t> bytes, bool stream);
    void sendToRoom(const Room& room, const net::Writer& w, PeerId except, bool stream = false);
    // Adds one state, encoded once for all its receivers, to the client's batch.
    void batchState(Session& to, std::span<const std::uint8_t> state, std::uint32_t now);
    void sendBatch(Session& s);
    bool batchDue(std::uint32_t stampMs, std::uint32_t now) const;
    // Sends the batches whose hold is over, or every batch.
    void flushBatches(bool all);
    // How long a wait may last before the oldest batch is due.
    std::uint32_t waitMs(std::uint32_t timeoutMs) const;

    // --- RoomServerLobby.cpp ---
    void joinLobby(Session& s);
    // A room's change reaches the lobby's list (when the room is listed) and the statistics.
    void changed(const Room& room);
    void sendRoomLists(std::uint32_t now);
    // Sends the client its pool's list if it changed or was asked for and the interval allows;
    // true when one is still owed.
    bool offerList(Session& s, std::uint32_t now);
    const std::vector<std::uint8_t>& listOf(const std::string& version, Pool& pool);
    void timers();

    // --- RoomServerFleet.cpp ---
    bool startFleet(std::string* error);
    void stopFleet();
    void fleetTimers(std::uint32_t now);
    // Takes the name across the fleet; false when another server holds it. Alone, or with the
    // directory away, every name this server does not hold is free.
    bool claimName(const std::string& version, const std::string& name, const net::RoomOptions& options);
    void releaseName(const Room& room);
    // The room of that name another server holds, when the fleet has one.
    const directory::RoomEntry* remoteRoom(const std::string& version, const std::string& name);
    // Rooms of other servers a random join may go to.
    std::vector<const directory::RoomEntry*> remoteCandidates(const std::string& version) const;
    void redirect(Session& s, const directory::RoomEntry& room);
    void appendRemoteRooms(const std::string& version, std::vector<const directory::RoomEntry*>& out) const;
    directory::RoomEntry entryOf(const Room& room) const;
    void takeSnapshot(std::optional<directory::Snapshot> snapshot);

    ServerSettings settings_;
    net::Transport transport_;
    std::set<std::string, std::less<>> templates_;
    std::unordered_map<PeerId, Session> sessions_;
    AddressBook addresses_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Room>> rooms_;
    std::map<std::string, Pool, std::less<>> pools_;
    bool listsDue_ = false;
    bool statisticsDirty_ = false;
    std::uint32_t nextListCheckMs_ = 0;
    std::uint32_t nextStatisticsMs_ = 0;
    std::uint32_t nextSweepMs_ = 0;
    std::uint64_t roomSerial_ = 0;
    std::chrono::steady_clock::time_point epoch_;
    std::mt19937 random_;
    net::Writer out_;
    net::Writer relayed_;  // the state being relayed, as every receiver gets it
    std::uint32_t batchHoldMs_ = 0;
    // Clients with states waiting, with their batch's stamp, oldest first. An entry whose batch
    // has gone already (sent full, or its client left) is passed over.
    std::deque<std::pair<PeerId, std::uint32_t>> batched_;
    bool backlog_ = false;
    // Clients whose queue outgrew its cap while a message went round; dropped once it has.
    std::vector<PeerId> overQueued_;
    ServerCounters counters_;
    SendWatcher sendWatcher_;

    // The fleet: other servers' entries as last read, with this server's own left out, and
    // their rooms by (version, name).
    std::unique_ptr<directory::Directory> directory_;
    std::string publicAddress_;
    std::map<std::string, directory::ProcessEntry, std::less<>> processes_;
    std::map<std::pair<std::string, std::string>, directory::RoomEntry> remoteRooms_;
    std::uint32_t nextHeartbeatMs_ = 0;
};

}  // namespace dl::server
