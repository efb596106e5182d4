#pragma once
// The server fuzzer's scene and the messages a client sends, shared with the seed writer so the
// seeds name the same peers, rooms and objects the fuzzer sets up. In an input's records
// (Records.h) the kind is an Action and the pick a peer (pick 0 is peer 1).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Records.h"
#include "platform/net/Protocol.h"
#include "server/RoomServer.h"

namespace dl::fuzz {

using net::Op;
using net::Writer;

enum class Action : std::uint8_t {
    Send,        // the record's bytes arrive as one message
    Connect,     // the peer connects (once per input), then its bytes arrive if any
    Disconnect,  // the peer goes; its bytes are ignored
    Wait,        // nothing arrives; the server's timers run
};
inline constexpr int kPeers = kPicks;

// The scene every input starts from. Peers are numbered from 1 (0 is no peer).
inline constexpr net::PeerId kOwner = 1;       // actor 1 in kRoom, owns object kOwnerObject
inline constexpr net::PeerId kGuest = 2;       // actor 2 in kRoom, owns object kGuestObject
inline constexpr net::PeerId kLobby = 3;       // welcomed, in the lobby
inline constexpr net::PeerId kOlder = 4;       // another game version, alone in its own room
inline constexpr net::PeerId kSilent = 5;      // connected, has not said hello
inline constexpr net::PeerId kSetUpPeers = 5;  // peers 6 to 8 start unconnected

inline const std::string kAppId = "dirtline";
inline const std::string kVersion = "1.0";
inline const std::string kOlderVersion = "0.9";
inline const std::string kRoom = "Track";
inline const std::string kOlderRoom = "Yard";
inline const std::string kTemplate = "Bike";
inline const std::string kOtherTemplate = "Kart";
inline const std::string kChatMethod = "SendMessage";
inline const std::string kChatOpen = "<b>";
inline const std::string kChatClose = ":</b>";
inline constexpr net::ObjectId kOwnerObject = 1001;
inline constexpr net::ObjectId kGuestObject = 2001;

inline server::ServerSettings serverSettings() {
    server::ServerSettings s;
    s.port = 0;
    s.appId = kAppId;
    s.allowedTemplates = {kTemplate, kOtherTemplate};
    s.chatMethod = kChatMethod;
    s.chatOpen = kChatOpen;
    s.chatClose = kChatClose;
    // Rate limits low enough that one input (kMaxRecords messages, 4 KiB in all as libFuzzer
    // cuts them by default) can reach them; the size limits stay as a server has them.
    s.messageBurst = 48;
    s.byteBurst = 3 * 1024;
    s.maxObjectsPerRoom = 12;
    return s;
}

// --- Messages, as a client writes them ---

inline Bytes bytesOf(const Writer& w) { return {w.bytes().begin(), w.bytes().end()}; }

inline Bytes hello(const std::string& nickname, const std::string& version = kVersion,
                   const net::PropertyTable& properties = {}) {
    Writer w(static_cast<std::uint8_t>(Op::Hello));
    w.writeString(kAppId);
    w.writeString(version);
    w.writeString("eu");
    w.writeString(nickname);
    w.writeTable(properties);
    return bytesOf(w);
}

inline Bytes bare(Op op) { return bytesOf(Writer(static_cast<std::uint8_t>(op))); }

inline Bytes named(Op op, const std::string& name) {
    Writer w(static_cast<std::uint8_t>(op));
    w.writeString(name);
    return bytesOf(w);
}

inline net::RoomOptions trackOptions() {
    net::RoomOptions o;
    o.maxPlayers = 4;
    o.emptyRoomTtlMs = 2000;
    o.customProperties = {{"map", std::int32_t{5}}, {"mode", std::string("race")}};
    o.lobbyProperties = {"map"};
    return o;
}

inline Bytes createRoom(const std::string& name, const net::RoomOptions& options) {
    Writer w(static_cast<std::uint8_t>(Op::CreateRoom));
    w.writeString(name);
    net::writeRoomOptions(w, options);
    return bytesOf(w);
}

inline Bytes setProperties(const net::PropertyTable& values) {
    Writer w(static_cast<std::uint8_t>(Op::SetProperties));
    w.writeTable(values);
    return bytesOf(w);
}

// A state body of the kind a vehicle streams: position, rotation, speed.
inline Bytes stateBody() {
    Writer body;
    body.writeVector3(Vec3(1, 2, 3));
    body.writeQuaternion(Quat(1, 0, 0, 0));
    body.writeFloat(12.5f);
    return bytesOf(body);
}

// An object as a creation names it, both ways: id, template, position, rotation, group, data.
inline void writeObject(Writer& w, net::ObjectId id, const std::string& templateName) {
    w.writeUInt32(id);
    w.writeString(templateName);
    w.writeVector3(Vec3(0, 1, 0));
    w.writeQuaternion(Quat(1, 0, 0, 0));
    w.writeUInt8(0);
    w.writePayload(stateBody());
}

inline Bytes instantiate(net::ObjectId id, const std::string& templateName) {
    Writer w(static_cast<std::uint8_t>(Op::Instantiate));
    writeObject(w, id, templateName);
    return bytesOf(w);
}

inline Bytes destroy(net::ObjectId id) {
    Writer w(static_cast<std::uint8_t>(Op::Destroy));
    w.writeUInt32(id);
    return bytesOf(w);
}

inline Bytes stream(net::ObjectId id) {
    Writer w(static_cast<std::uint8_t>(Op::Stream));
    w.writeUInt32(id);
    w.writePayload(stateBody());
    return bytesOf(w);
}

inline Bytes call(net::ObjectId id, const std::string& method, const Writer& args) {
    Writer w(static_cast<std::uint8_t>(Op::Call));
    w.writeUInt32(id);
    w.writeString(method);
    w.writePayload(args.bytes());
    return bytesOf(w);
}

inline Bytes chat(net::ObjectId id, const std::string& speaker, const std::string& line) {
    Writer args;
    args.writeString(kChatOpen + speaker + kChatClose + line);
    return call(id, kChatMethod, args);
}

inline Record record(Action action, net::PeerId peer, Bytes bytes = {}) {
    return {static_cast<std::uint8_t>(action), static_cast<std::uint8_t>(peer - 1), std::move(bytes)};
}

// The starting scene, built by messages through the same path the records take, and the
// records played against it. Every message the server sends is read back as a client reads it.
class Scene {
public:
    Scene() : server_(serverSettings()) {
        server_.watchSends([this](net::PeerId, std::span<const std::uint8_t> bytes) {
            // A client of an older version hears its refusal in that version's framing, whose
            // body is ours: read it under our header.
            Bytes framed(bytes.begin(), bytes.end());
            if (!framed.empty() && framed[0] >= 1 && framed[0] < net::kProtocolVersion)
                framed[0] = net::kProtocolVersion;
            net::Reader r(framed, net::serverMessageLimits());
            std::uint8_t op = 0;
            if (r.readHeader(op) && r.skipAll()) return;
            if (unreadable_++ == 0) firstUnreadable_.assign(bytes.begin(), bytes.end());
        });
        for (net::PeerId peer = 1; peer <= kSetUpPeers; ++peer) connect(peer);
        deliver(kOwner, hello("Ana", kVersion, {{"color", std::int32_t{3}}}));
        deliver(kGuest, hello("Ben"));
        deliver(kLobby, hello("Cy"));
        deliver(kOlder, hello("Dee", kOlderVersion));
        deliver(kLobby, bare(Op::JoinLobby));
        deliver(kOlder, createRoom(kOlderRoom, {}));
        deliver(kOwner, createRoom(kRoom, trackOptions()));
        deliver(kGuest, named(Op::JoinRoom, kRoom));
        deliver(kOwner, instantiate(kOwnerObject, kTemplate));
        deliver(kGuest, instantiate(kGuestObject, kOtherTemplate));
        server_.poll(0);
    }

    void play(const Record& r) {
        net::PeerId peer = r.pick + 1u;
        switch (static_cast<Action>(r.kind)) {
            case Action::Connect:
                if (!connect(peer)) break;
                if (!r.bytes.empty()) deliver(peer, r.bytes);
                break;
            case Action::Send: deliver(peer, r.bytes); break;
            case Action::Disconnect: server_.onDisconnected(peer); break;
            case Action::Wait: break;
        }
        server_.poll(0);
    }

    server::RoomServer& server() { return server_; }
    // Messages the server sent that a client could not read whole, and the first of them.
    int unreadable() const { return unreadable_; }
    const Bytes& firstUnreadable() const { return firstUnreadable_; }

private:
    // The transport never reuses a peer's number, so neither does a scene.
    bool connect(net::PeerId peer) {
        if (used_[peer]) return false;
        used_[peer] = true;
        server_.onConnected(peer);
        return true;
    }
    void deliver(net::PeerId peer, const Bytes& bytes) { server_.onReceived(peer, bytes); }

    server::RoomServer server_;
    std::array<bool, kPeers + 1> used_{};
    int unreadable_ = 0;
    Bytes firstUnreadable_;
};

}  // namespace dl::fuzz
