/*
 * Gives tests a bare transport peer that sends hand-built messages and keeps the answers for the
 * test to look through. A test calls open, runs pump until connected is set, then sends Writers
 * made by the static builders, which hold no state of their own. Messages are taken in, and
 * connected and gone change, only inside pump. It passes each message to noteJoined, then to
 * onMessage, then to the stored list. The queries such as refusals and count read that list, so
 * they miss whatever came while keep was false.
 */
#pragma once
// A client that speaks the wire by hand, as a hostile or broken one would: the project's own
// Writer and Reader, any message at any time, from a loopback address of its choosing, and
// reading what comes back only when told to (one that is never told never reads).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/Transport.h"

namespace dl::test {

using namespace dl::net;
using Bytes = std::vector<std::uint8_t>;

// A decoded refusal: the reason, the operation refused and the text sent with it. The id that the
// message also carries is read past and not kept.
struct Refused {
    Refusal code = Refusal::None;
    Op op = Op::None;
    std::string text;
};

struct HostileClient {
    Transport transport;
    PeerId server = 0;
    // Neither flag is ever cleared here: after a disconnect both are true, so the end of a
    // connection is read from gone.
    bool connected = false, gone = false;
    // Stays 0 until a Joined message is read, so a test can wait for it to change; leaving the
    // room does not reset it.
    ActorId actor = 0;
    std::string shownName;  // its own name as the room it joined shows it
    std::vector<Bytes> received;
    bool keep = true;                                              // false: keep none of what arrives (a long run)
    std::function<void(std::span<const std::uint8_t>)> onMessage;  // sees each as it arrives

    // Opens towards the server from `from` (127.0.0.1 and on; loopback only).
    bool open(std::uint16_t port, const std::string& from = "127.0.0.1") {
        TransportOptions o;
        o.maxPacketBytes = kMaxServerMessageBytes;
        o.localHost = from;
        std::string error;
        if (!transport.open(o, &error)) return false;
        server = transport.connect("127.0.0.1", port, &error);
        // True means only that the attempt has begun; the connection is up once pump has seen the
        // Connected event.
        return server != 0;
    }
    void send(const Writer& w, bool stream = false) {
        sendBytes(w.bytes(), stream ? kStreamChannel : kReliableChannel, !stream);
    }
    // Sends the bytes unchecked, so a test can pass a bad header, a body cut short or nothing at
    // all, on either channel.
    void sendBytes(std::span<const std::uint8_t> bytes, std::uint8_t channel = kReliableChannel, bool reliable = true) {
        transport.send(server, channel, bytes, reliable);
        transport.flush();
    }
    // Takes what arrived; returns how many messages.
    int pump() {
        TransportEvent e;
        int n = 0;
        while (transport.poll(e, 0)) {
            if (e.kind == TransportEvent::Kind::Connected) connected = true;
            if (e.kind == TransportEvent::Kind::Disconnected) gone = true;
            if (e.kind != TransportEvent::Kind::Received) continue;
            ++n;
            // Runs before onMessage, so a handler that sees the Joined message already finds actor
            // and shownName set.
            noteJoined(e.data);
            if (onMessage) onMessage(e.data);
            // Copied because e is used again for the next event.
            if (keep) received.emplace_back(e.data.begin(), e.data.end());
        }
        return n;
    }

    // --- What it reads ---
    static Op opOf(const Bytes& b) { return b.size() >= 2 ? static_cast<Op>(b[1]) : Op::None; }
    // The op is the second byte, after the protocol version; a message of fewer than two bytes
    // counts as Op::None.
    int count(Op op) const {
        int n = 0;
        for (const Bytes& b : received) n += opOf(b) == op;
        return n;
    }
    // Decodes the whole stored list again on each call. The reads are chained in wire order, so a
    // message with another op or one that ends early stops the chain and is left out.
    std::vector<Refused> refusals() const {
        std::vector<Refused> out;
        for (const Bytes& b : received) {
            Reader r(b, serverMessageLimits());
            std::uint8_t op, refusedOp;
            std::int32_t code;
            std::uint32_t id;
            std::string text;
            if (r.readHeader(op) && static_cast<Op>(op) == Op::Refused && r.readInt32(code) && r.readUInt8(refusedOp) &&
                r.readUInt32(id) && r.readString(text))
                out.push_back({static_cast<Refusal>(code), static_cast<Op>(refusedOp), text});
        }
        return out;
    }
    bool sawRefusal(Refusal code) const {
        for (const Refused& r : refusals())
            if (r.code == code) return true;
        return false;
    }

    // --- What it writes ---
    static Writer message(Op op) { return Writer(static_cast<std::uint8_t>(op)); }
    static Writer hello(const std::string& version, const std::string& nickname, const PropertyTable& properties = {}) {
        Writer w = message(Op::Hello);
        w.writeString("");
        w.writeString(version);
        w.writeString("");
        w.writeString(nickname);
        w.writeTable(properties);
        return w;
    }
    // Starts a message made of an op and a name; createRoom appends its options after them, even
    // when they are the defaults.
    static Writer named(Op op, const std::string& name) {
        Writer w = message(op);
        w.writeString(name);
        return w;
    }
    static Writer createRoom(const std::string& name, const RoomOptions& options = {}) {
        Writer w = named(Op::CreateRoom, name);
        writeRoomOptions(w, options);
        return w;
    }
    static Writer setProperties(const PropertyTable& values) {
        Writer w = message(Op::SetProperties);
        w.writeTable(values);
        return w;
    }
    // An Instantiate at the origin, unturned, group 0, with this creation data.
    static Writer instantiate(ObjectId id, const std::string& templateName, const Writer& data = {}) {
        // The id is taken as given, so a caller can number an object in another actor's range.
        Writer w = message(Op::Instantiate);
        w.writeUInt32(id);
        w.writeString(templateName);
        w.writeVector3(Vec3(0));
        w.writeQuaternion(Quat(1, 0, 0, 0));
        w.writeUInt8(0);
        w.writePayload(data.bytes());
        return w;
    }
    // Only builds the message: it goes on the reliable channel unless send is also told that it is
    // a stream.
    static Writer stream(ObjectId id, const Writer& body) {
        Writer w = message(Op::Stream);
        w.writeUInt32(id);
        w.writePayload(body.bytes());
        return w;
    }
    static Writer call(ObjectId id, const std::string& method, const Writer& args) {
        Writer w = message(Op::Call);
        w.writeUInt32(id);
        w.writeString(method);
        w.writePayload(args.bytes());
        return w;
    }
    // Wraps the line twice: as the one string in args, then as the payload of a call. The sender's
    // name is part of the line, so a test can put any name there.
    static Writer chat(ObjectId id, const std::string& line) {
        Writer args;
        args.writeString(line);
        return call(id, "SendMessage", args);
    }

private:
    // Follows the field order of a Joined message. The actor is read before the players because
    // the loop needs it to find this peer's own entry: with actor 3, the nickname of player 3
    // becomes shownName.
    void noteJoined(std::span<const std::uint8_t> bytes) {
        Reader r(bytes, serverMessageLimits());
        std::uint8_t op;
        bool created;
        RoomInfo info;
        RoomOptions options;
        std::uint32_t time;
        std::int32_t count;
        if (!(r.readHeader(op) && static_cast<Op>(op) == Op::Joined && r.readBool(created) && readRoomInfo(r, info) &&
              readRoomOptions(r, options) && r.readInt32(actor) && r.readUInt32(time) && r.readInt32(count)))
            return;
        // A count larger than the list ends at the first player that cannot be read, and a
        // negative one gives no pass at all.
        for (std::int32_t i = 0; i < count; ++i) {
            Player p;
            if (!readPlayer(r, p)) return;
            if (p.actor == actor) shownName = p.nickname;
        }
    }
};

}  // namespace dl::test
