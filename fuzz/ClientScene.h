#pragma once
// The client fuzzer's scene and the messages a server sends, shared with the seed writer. The
// client stands in a room as actor 2 beside actor 1, sees actor 1's object and owns one, with
// handlers on both that read what arrives as the game's would. In an input's records
// (Records.h) kind Request is one of the client's own requests (the pick says which); any other
// kind is a message from the server.
#include <string>

#include "Records.h"
#include "RoomTraffic.h"
#include "platform/net/RoomClient.h"
#include "platform/net/StateCodec.h"

namespace dl::fuzz {

inline constexpr std::uint8_t kRequest = 1;
inline constexpr net::ActorId kOtherActor = 1;
inline constexpr net::ActorId kLocalActor = 2;
inline constexpr net::ObjectId kLocalObject = kGuestObject;

// --- Messages, as the server writes them ---

inline Writer serverMessage(Op op) { return Writer(static_cast<std::uint8_t>(op)); }

inline Bytes welcome(std::uint32_t time) {
    Writer w = serverMessage(Op::Welcome);
    w.writeUInt32(time);
    return bytesOf(w);
}

inline net::RoomInfo trackInfo(std::int32_t players) {
    net::RoomOptions o = trackOptions();
    return {kRoom, players, o.maxPlayers, true, true, {{"map", std::int32_t{5}}}};
}

inline Bytes roomList() {
    Writer w = serverMessage(Op::RoomList);
    w.writeInt32(2);
    net::writeRoomInfo(w, trackInfo(1));
    net::writeRoomInfo(w, {"Dunes", 3, 8, false, true, {}});
    return bytesOf(w);
}

inline net::Player player(net::ActorId actor, const std::string& nickname) {
    return {actor, nickname, {{"color", std::int32_t{actor}}}, false};
}

inline Bytes joined(std::uint32_t time) {
    Writer w = serverMessage(Op::Joined);
    w.writeBool(false);
    net::writeRoomInfo(w, trackInfo(2));
    net::writeRoomOptions(w, trackOptions());
    w.writeInt32(kLocalActor);
    w.writeUInt32(time);
    w.writeInt32(2);
    net::writePlayer(w, player(kOtherActor, "Ana"));
    net::writePlayer(w, player(kLocalActor, "Ben"));
    return bytesOf(w);
}

inline Bytes created(net::ActorId owner, net::ObjectId id, std::uint32_t time) {
    Writer w = serverMessage(Op::Created);
    w.writeInt32(owner);
    writeObject(w, id, kTemplate);
    w.writeUInt32(time);
    return bytesOf(w);
}

inline Bytes streamRelay(net::ObjectId id, std::uint32_t time) {
    Writer w = serverMessage(Op::StreamBatch);
    net::writeBatchStamp(w, time);
    w.writeState(id, stateBody());
    return bytesOf(w);
}

// Two states of one object relayed laterMs apart and held to go on together.
inline Bytes heldStreamRelay(net::ObjectId id, std::uint32_t time, std::uint8_t laterMs) {
    Writer w = serverMessage(Op::StreamBatch);
    net::writeBatchStamp(w, time);
    w.writeState(id, stateBody());
    w.writeUInt8(laterMs);
    w.writeState(id, stateBody());
    return bytesOf(w);
}

// An object's states as the server keys them: a key and a delta against it, then, when the key
// is not to be sent, a delta whose key the client never got.
inline Bytes keyedStreamRelay(net::ObjectId id, std::uint32_t time, bool withKey) {
    Writer keyed = serverMessage(Op::StreamBatch);
    net::writeBatchStamp(keyed, time);
    net::StateKey key;
    Bytes body = stateBody();
    net::writeKeyedState(keyed, key, id, body);
    Writer w = withKey ? keyed : serverMessage(Op::StreamBatch);
    if (!withKey) net::writeBatchStamp(w, time);
    body[3] ^= 0x20;  // the position's x moves from 1 to 1.25
    net::writeKeyedState(w, key, id, body);
    return bytesOf(w);
}

inline Bytes callRelay(net::ActorId sender, net::ObjectId id, const std::string& method, const Writer& args,
                       std::uint32_t time) {
    Writer w = serverMessage(Op::CallRelay);
    w.writeInt32(sender);
    w.writeUInt32(id);
    w.writeString(method);
    w.writePayload(args.bytes());
    w.writeUInt32(time);
    return bytesOf(w);
}

// The client as a game drives it, over a connection to a peer that never answers: every message
// of the server arrives through onReceived, and service() never runs.
class ClientScene : public net::RoomListener {
public:
    // Calls of this method on an object make its handlers let go of it, as a game's may.
    static constexpr const char* kLetGo = "LetGo";

    explicit ClientScene(const std::string& serverAddress) {
        client_.addListener(this);
        client_.setGameVersion(kVersion);
        client_.setNickname("Ben");
        net::RoomSettings settings;
        settings.serverAddress = serverAddress;
        settings.appId = kAppId;
        // Whatever address a mutated redirect names, nothing leaves loopback.
        settings.redirectAllowed = [](std::string_view host) { return host == "127.0.0.1"; };
        ready_ = client_.connect(settings);
        deliver(welcome(1000));
        client_.joinLobby();
        deliver(roomList());
        client_.joinRoom(kRoom);
        deliver(joined(1010));
        deliver(created(kOtherActor, kOwnerObject, 1020));
        client_.instantiate(kTemplate, Vec3(0, 1, 0), Quat(1, 0, 0, 0), 0, stateBody());
    }
    ~ClientScene() override { client_.removeListener(this); }
    ClientScene(const ClientScene&) = delete;
    ClientScene& operator=(const ClientScene&) = delete;

    // Connected, in the room with both players, and both objects known with their handlers.
    bool asPlanned() const {
        return ready_ && client_.state() == net::ConnectionState::InRoom && client_.players().size() == 2 &&
               client_.object(kOwnerObject) && client_.object(kLocalObject) && attached_ == 2;
    }

    void play(const Record& r) {
        if (r.kind != kRequest) {
            deliver(r.bytes);
            return;
        }
        switch (r.pick) {
            case 0: client_.leaveRoom(); break;
            case 1: client_.joinRoom(kRoom); break;
            case 2: client_.joinRandomRoom(); break;
            case 3: client_.createRoom("Dunes", trackOptions()); break;
            case 4: client_.joinLobby(); break;
            case 5: client_.leaveLobby(); break;
            case 6: client_.instantiate(kOtherTemplate, Vec3(0, 0, 0), Quat(1, 0, 0, 0)); break;
            default: client_.destroy(kLocalObject); break;
        }
    }

    net::RoomClient& client() { return client_; }

    void onObjectCreated(const net::NetObject& o) override {
        net::ObjectId id = o.id;
        net::ObjectHandlers h;
        h.writeStream = [](Writer& w) { w.writeFloat(1); };
        h.readStream = [this](net::Reader& r, std::uint32_t) {
            Vec3 position;
            Quat rotation;
            float speed = 0;
            if (r.readVector3(position) && r.readQuaternion(rotation) && r.readFloat(speed)) last_ = position;
        };
        h.call = [this, id](std::string_view method, net::Reader& args, net::ActorId) {
            if (method == kLetGo) {
                client_.detach(id);
                return;
            }
            std::string text;
            if (args.peekType() == static_cast<std::uint8_t>(net::ValueType::String) && args.readString(text))
                lastText_ = text;
            args.skipAll();
        };
        client_.attach(id, std::move(h));
        ++attached_;
    }
    void onRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override { listed_ = rooms.size(); }
    void onPlayerPropertiesChanged(const net::Player& p, const net::PropertyTable& changed) override {
        std::int32_t color = 0;
        net::getProperty(changed, "color", color);
        lastText_ = p.nickname;
    }

private:
    void deliver(const Bytes& bytes) { client_.onReceived(bytes); }

    net::RoomClient client_;
    bool ready_ = false;
    int attached_ = 0;
    std::size_t listed_ = 0;
    Vec3 last_{0, 0, 0};
    std::string lastText_;
};

}  // namespace dl::fuzz
