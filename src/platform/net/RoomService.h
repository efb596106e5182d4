#pragma once
// The room service as the game sees it: connect under a game version (the matchmaking pool),
// the lobby and its room list, rooms, networked objects with state streams and remote calls,
// player properties and nicknames. Nothing happens behind the caller's back: traffic moves and
// callbacks run only inside service(), called once per frame on the main thread.
//
// This base class is also the null service: every request is refused and it reports "not
// connected", so offline scenes and tests can hold a RoomService without a network.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/Wire.h"

namespace dl::net {

struct RoomSettings {
    std::string serverAddress = "127.0.0.1:5056";  // host:port
    std::string appId;
    std::string region;
    // Silence from the server for this long ends the connection.
    std::uint32_t timeoutMs = 10000;
    // Hosts a server's redirect may send a join on to (another server of its fleet); empty: any.
    std::function<bool(std::string_view host)> redirectAllowed;
};

enum class ConnectionState {
    Disconnected,
    Connecting,  // until the server has welcomed us
    OnMaster,    // connected, in no room (maybe in the lobby)
    JoiningRoom,
    InRoom,
    LeavingRoom,
};
// Words for logs ("in a room"); "?" for a value outside the list.
const char* connectionStateName(ConnectionState s);

struct NetObject {
    ObjectId id = 0;
    ActorId owner = 0;
    std::string templateName;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    std::uint8_t group = 0;
    std::vector<std::uint8_t> data;  // creation data, a run of typed values
    bool isMine = false;
};

// What one networked object does with its traffic. Each part may be empty.
struct ObjectHandlers {
    // Owner's copy, at the stream write rate: write the object's state.
    std::function<void(Writer&)> writeStream;
    // Every other copy: one received state, with the server's clock (ms) when it was relayed.
    std::function<void(Reader&, std::uint32_t sentMs)> readStream;
    // A remote call on this object.
    std::function<void(std::string_view method, Reader& args, ActorId sender)> call;
};

enum class CallTarget {
    All,  // the sender's own copy runs it at once, the others through the server
    Others,
};

class RoomListener {
public:
    virtual ~RoomListener() = default;
    // After the server's welcome, and again after each room the server confirms we left.
    virtual void onConnectedToMaster() {}
    // why: the server's refusal of our hello when there was one, else what ended it ("connection lost").
    virtual void onDisconnected(std::string_view /*why*/) {}
    // With the first room list after joinLobby(), just before its onRoomListUpdate.
    virtual void onJoinedLobby() {}
    // Every list the server sends while we are in the lobby; rooms is roomList().
    virtual void onRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    // Just before onJoinedRoom, when this client made the room.
    virtual void onCreatedRoom() {}
    // room(), roomOptions() and players() describe the new room by now.
    virtual void onJoinedRoom() {}
    // Each leaves the client on the master server; why is the refusal's name and the server's text.
    virtual void onCreateRoomFailed(Refusal, std::string_view /*why*/) {}
    virtual void onJoinRoomFailed(Refusal, std::string_view /*why*/) {}
    virtual void onJoinRandomFailed(Refusal, std::string_view /*why*/) {}
    // A leave the server confirmed; a connection lost in a room gives onDisconnected alone.
    virtual void onLeftRoom() {}
    // Other players only: the local one is in players() from onJoinedRoom on.
    virtual void onPlayerEntered(const Player&) {}
    // Others only, and not when we leave the room ourselves.
    virtual void onPlayerLeft(const Player&) {}
    // changed holds the keys just set; the player passed has them merged already.
    virtual void onPlayerPropertiesChanged(const Player&, const PropertyTable& /*changed*/) {}
    // Also for this client's own objects, from inside instantiate().
    virtual void onObjectCreated(const NetObject&) {}
    // Also for its own from inside destroy(), and for every object when the room is left or lost.
    virtual void onObjectDestroyed(const NetObject&) {}
    // Anything else the server refused (a stream, a call, an object), for the log.
    virtual void onRefused(Refusal, std::string_view /*why*/) {}
};

class RoomService {
public:
    virtual ~RoomService() = default;

    // --- Rates (per second; global to the client, in force for the whole run; 10 and 5 unless
    // set). Queued traffic leaves at the send rate; owned objects write their state at the other.
    virtual void setSendRate(int /*perSecond*/) {}
    virtual void setStreamWriteRate(int /*perSecond*/) {}

    // --- Connection ---
    // Starts connecting; refused (false) unless disconnected. The game version may still be set
    // until the server answers: the connection is made under the version set by then.
    virtual bool connect(const RoomSettings& /*settings*/) { return false; }
    virtual void setGameVersion(std::string_view version) { gameVersion_ = version; }
    const std::string& gameVersion() const { return gameVersion_; }
    // Politely and at once: listeners hear onDisconnected before it returns (none when not connected).
    virtual void disconnect() {}
    // Moves the traffic and runs the callbacks; once a frame on the main thread (RoomServiceSystem).
    virtual void service() {}
    virtual ConnectionState state() const { return ConnectionState::Disconnected; }
    // Welcomed by the server: on the master, joining, in or leaving a room.
    bool isConnected() const {
        return state() != ConnectionState::Disconnected && state() != ConnectionState::Connecting;
    }
    bool inRoom() const { return state() == ConnectionState::InRoom; }
    // Application statistics as last received (zeros when never connected).
    virtual const Statistics& statistics() const { return statistics_; }
    // The server's millisecond clock as this client estimates it now.
    virtual std::uint32_t serverTime() const { return 0; }

    // --- Lobby ---
    // False unless on the master server; onJoinedLobby follows with the first room list.
    virtual bool joinLobby() { return false; }
    // False when not in the lobby.
    virtual bool leaveLobby() { return false; }
    // True from joinLobby() on, before the server answers.
    virtual bool inLobby() const { return false; }
    // The last list received in the lobby; kept after leaving it.
    virtual const std::vector<RoomInfo>& roomList() const { return emptyRooms_; }

    // --- Rooms ---
    // False unless on the master server; onCreatedRoom and onJoinedRoom follow, or onCreateRoomFailed.
    virtual bool createRoom(std::string_view /*name*/, const RoomOptions& /*options*/) { return false; }
    // False unless on the master server, or for an empty name; onJoinedRoom or onJoinRoomFailed follows.
    virtual bool joinRoom(std::string_view /*name*/) { return false; }
    // False unless on the master server; onJoinedRoom or onJoinRandomFailed follows.
    virtual bool joinRandomRoom() { return false; }
    // False unless in a room; onLeftRoom follows once the server confirms.
    virtual bool leaveRoom() { return false; }
    // The room we are in (empty name when none).
    virtual const RoomInfo& room() const { return noRoom_; }
    // As the server sent them when we joined; defaults outside a room.
    virtual const RoomOptions& roomOptions() const { return noOptions_; }
    // Everyone in the room, the local player included (isLocal); empty outside one.
    virtual const std::vector<Player>& players() const { return noPlayers_; }
    // Null for an actor not in the room.
    virtual const Player* player(ActorId /*actor*/) const { return nullptr; }

    // --- The local player (kept while disconnected, carried into every connection and room) ---
    // Travels in the hello, or after it as its own message at the send rate.
    virtual void setNickname(std::string_view name) { local_.nickname = name; }
    // Merges these values into the local player's properties.
    virtual void setLocalProperties(const PropertyTable& values);
    // Its actor is 0 outside a room.
    const Player& localPlayer() const { return local_; }

    // --- Level loading: room traffic is held while the game loads the scene ---
    // What loadLevel asks to build a scene by name; RoomServiceSystem sets it to the World's scene loading.
    void setLevelLoader(std::function<void(const std::string&)> loader) { levelLoader_ = std::move(loader); }
    // Pauses the message queue and asks the loader for the scene; the game resumes the queue
    // with setMessageQueuePaused(false) once the scene stands.
    void loadLevel(const std::string& scene);
    // Paused, received messages wait (up to a limit, past which they are dropped); resuming delivers them
    // at once, in order.
    virtual void setMessageQueuePaused(bool paused) { queuePaused_ = paused; }
    bool messageQueuePaused() const { return queuePaused_; }

    // --- Networked objects ---
    // Creates an object on every client of the room, this one first (0 when refused here).
    // Also 0 outside a room; listeners hear onObjectCreated before it returns.
    virtual ObjectId instantiate(std::string_view /*templateName*/, const Vec3& /*position*/, const Quat& /*rotation*/,
                                 std::uint8_t /*group*/ = 0, std::span<const std::uint8_t> /*data*/ = {}) {
        return 0;
    }
    // Only objects this client owns (false otherwise); listeners hear onObjectDestroyed before it returns.
    virtual bool destroy(ObjectId /*id*/) { return false; }
    // Null for an id not known here (never created, or gone).
    virtual const NetObject* object(ObjectId /*id*/) const { return nullptr; }
    bool isMine(ObjectId id) const;
    // Handlers may be attached to scene objects too (ids below kObjectsPerActor, owner 0).
    // They replace any attached before and stay until detach, the object's destroy, or leaving the room.
    virtual void attach(ObjectId /*id*/, ObjectHandlers /*handlers*/) {}
    virtual void detach(ObjectId /*id*/) {}
    // Reliable remote call with typed arguments (a payload written without a header).
    // False unless in a room; with All, this copy's handler runs before it returns.
    virtual bool call(ObjectId /*id*/, std::string_view /*method*/, const Writer& /*args*/, CallTarget /*target*/) {
        return false;
    }

    // --- Listeners (the caller keeps them alive until it removes them) ---
    // Adding one twice keeps one; removing is safe inside a callback.
    void addListener(RoomListener* listener);
    void removeListener(RoomListener* listener);

protected:
    // Calls every listener, also when one removes itself or another during the call.
    template <class F>
    void notify(F&& f) {
        ++notifying_;
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            if (RoomListener* l = listeners_[i]) f(*l);
        if (--notifying_ == 0) std::erase(listeners_, nullptr);
    }

    Player local_;
    std::string gameVersion_;
    Statistics statistics_;
    bool queuePaused_ = false;
    std::function<void(const std::string&)> levelLoader_;

private:
    std::vector<RoomListener*> listeners_;
    int notifying_ = 0;
    std::vector<RoomInfo> emptyRooms_;
    RoomInfo noRoom_;
    RoomOptions noOptions_;
    std::vector<Player> noPlayers_;
};

// The name offline scenes and tests use for it.
using NullRoomService = RoomService;

}  // namespace dl::net
