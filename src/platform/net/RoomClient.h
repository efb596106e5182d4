#pragma once
// The room service over the network: one connection to a dirtline-rooms server. No threads:
// service() moves the traffic, writes the state streams at the write rate, sends what is queued
// at the send rate and runs the callbacks, all on the caller's thread.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/RoomService.h"
#include "platform/net/StateCodec.h"
#include "platform/net/Transport.h"

namespace dl::net {

class RoomClient final : public RoomService {
public:
    RoomClient();
    ~RoomClient() override;

    void setSendRate(int perSecond) override;
    void setStreamWriteRate(int perSecond) override;

    bool connect(const RoomSettings& settings) override;
    void disconnect() override;
    void service() override;
    ConnectionState state() const override { return state_; }
    std::uint32_t serverTime() const override;

    bool joinLobby() override;
    bool leaveLobby() override;
    bool inLobby() const override { return inLobby_; }
    const std::vector<RoomInfo>& roomList() const override { return roomList_; }

    bool createRoom(std::string_view name, const RoomOptions& options) override;
    bool joinRoom(std::string_view name) override;
    bool joinRandomRoom() override;
    bool leaveRoom() override;
    const RoomInfo& room() const override { return room_; }
    const RoomOptions& roomOptions() const override { return roomOptions_; }
    const std::vector<Player>& players() const override { return players_; }
    const Player* player(ActorId actor) const override;

    void setNickname(std::string_view name) override;
    void setLocalProperties(const PropertyTable& values) override;
    void setMessageQueuePaused(bool paused) override;

    ObjectId instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                         std::uint8_t group = 0, std::span<const std::uint8_t> data = {}) override;
    bool destroy(ObjectId id) override;
    const NetObject* object(ObjectId id) const override;
    void attach(ObjectId id, ObjectHandlers handlers) override;
    void detach(ObjectId id) override;
    bool call(ObjectId id, std::string_view method, const Writer& args, CallTarget target) override;

    // This connection's UDP payload bytes so far, protocol overhead included; 0 while disconnected.
    std::uint64_t bytesSent() const { return transport_.bytesSent(); }
    std::uint64_t bytesReceived() const { return transport_.bytesReceived(); }
    std::uint64_t datagramsSent() const { return transport_.datagramsSent(); }
    std::uint64_t datagramsReceived() const { return transport_.datagramsReceived(); }
    // States dropped for want of the key they were deltas against.
    std::uint64_t statesDropped() const { return states_.dropped(); }

    // Ends the connection without a word to the server, as a crashed game would (for tests).
    void vanish();
    // One message from the server, as service() hands it on. Public so that a server's traffic
    // can be delivered without one (the fuzzer does).
    void onReceived(std::span<const std::uint8_t> bytes);

private:
    struct Outgoing {
        std::vector<std::uint8_t> bytes;
        bool stream = false;
    };
    enum class Pending { None, Create, ByName, Random };

    std::uint32_t nowMs() const;
    void queue(const Writer& message, bool stream = false);
    bool queueRequest(Op op, std::string_view name = {}, const RoomOptions* options = nullptr);
    void sendQueued();
    void writeStreams();
    void handle(Reader& r, Op op);
    void enterRoom(Reader& r);
    void follow(const std::string& address, const std::string& room);
    void arrived(std::uint32_t serverMs);
    void leftRoom();
    void lost(std::string_view why);
    void refused(Refusal code, Op op, ObjectId id, const std::string& text);
    void removeObject(ObjectId id);
    Player* findPlayer(ActorId actor);
    void noteServerTime(std::uint32_t ms);

    Transport transport_;
    PeerId server_ = 0;
    // Later changes of name and properties follow the hello; earlier ones travel in it.
    bool helloSent_ = false;
    RoomSettings settings_;
    ConnectionState state_ = ConnectionState::Disconnected;
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
    std::uint32_t sendIntervalMs_ = 50;
    std::uint32_t writeIntervalMs_ = 100;
    std::uint32_t nextSendMs_ = 0;
    // When this client last pumped, and since when it has listened without a stall of its own:
    // a frame that held the thread past half the timeout (a long scene load) does not count as
    // the server's silence.
    std::uint32_t lastServiceMs_ = 0;
    std::uint32_t listeningSinceMs_ = 0;
    std::uint32_t nextWriteMs_ = 0;
    // Server clock minus ours, in ms (wraps like the clock).
    std::uint32_t clockOffsetMs_ = 0;
    bool clockKnown_ = false;

    std::vector<Outgoing> outbox_;
    std::size_t queued_ = 0;
    std::deque<std::vector<std::uint8_t>> held_;  // traffic held while the queue is paused
    std::string lastRefusal_;
    // The nickname as set; while in a room localPlayer() holds the one the room shows.
    std::string chosenNickname_;

    bool inLobby_ = false;
    bool lobbyAnnounced_ = false;
    std::vector<RoomInfo> roomList_;
    Pending pending_ = Pending::None;
    // While a redirected join connects to the room's server: the room it joins there.
    std::string redirectRoom_;
    bool redirected_ = false;  // this join has followed its one redirect
    RoomInfo room_;
    RoomOptions roomOptions_;
    std::vector<Player> players_;
    std::unordered_map<ObjectId, NetObject> objects_;
    std::unordered_map<ObjectId, ObjectHandlers> handlers_;
    StateDecoder states_;
    ObjectId nextOwnObject_ = 1;
    std::vector<ObjectId> writeIds_;
    Writer scratch_;
    Writer streamBody_;
};

}  // namespace dl::net
