// The room server's relay: networked objects, player properties, state streams, remote calls,
// and sending, with the states bound for one client held into batches.
#include <algorithm>

#include "server/RoomServer.h"
#include "server/ServerWire.h"

namespace dl::server {

namespace {
// A payload the server passes on must itself be well formed, finite numbers included, so no
// client gets garbage from it.
bool wellFormed(Reader payload) { return payload.skipAll(); }
}  // namespace

// leave calls this once the owner is out of room.members, so the departed player gets none of
// these messages. The test runs once per object, so each removal is announced from inside it; 0 as
// the exception excludes nobody.
void RoomServer::removeObjectsOf(Room& room, ActorId owner) {
    std::erase_if(room.objects, [&](const Object& o) {
        if (o.owner != owner) return false;
        begin(out_, Op::Destroyed).writeUInt32(o.id);
        sendToRoom(room, out_, 0);
        return true;
    });
}

// False means the message was malformed. An update over the limits is answered with a strike and
// still returns true, and the other handlers here follow the same convention.
bool RoomServer::setProperties(Session& s, Reader& r) {
    net::PropertyTable values;
    if (!r.readTable(values) || !r.atEnd()) return false;
    net::PropertyTable merged = s.properties;
    for (const auto& [k, v] : values) merged.insert_or_assign(k, v);
    Writer size;
    size.writeTable(merged);
    // The limits are checked on the merged table before it replaces the old one, so a rejected
    // update changes nothing. With 32 entries allowed, a player holding 30 may overwrite 3 of
    // them, but 3 new names would make 33 and are turned down.
    if (merged.size() > settings_.maxPropertyEntries || size.size() > settings_.maxPropertyBytes) {
        strike(s, Refusal::TooMany, Op::SetProperties, 0, "too many properties");
        return true;
    }
    s.properties = std::move(merged);
    if (s.room) {
        begin(out_, Op::PropertiesSet).writeInt32(s.actor);
        out_.writeTable(values);
        sendToRoom(*s.room, out_, s.room->options.echoProperties ? 0 : s.peer);
    }
    return true;
}

bool RoomServer::instantiate(Session& s, Reader& r) {
    std::uint32_t id = 0;
    std::string name;
    Vec3 position;
    Quat rotation;
    std::uint8_t group = 0;
    Reader data;
    if (!(r.readUInt32(id) && r.readString(name) && r.readVector3(position) && r.readQuaternion(rotation) &&
          r.readUInt8(group) && r.readPayload(data) && r.atEnd()))
        return false;
    if (!wellFormed(data)) return false;
    if (!s.room) {
        refuse(s, Refusal::NotAllowed, Op::Instantiate, id, "not in a room");
        return true;
    }
    Room& room = *s.room;
    auto mine = std::count_if(room.objects.begin(), room.objects.end(),
                              [&](const Object& o) { return o.owner == s.actor; });
    bool taken = findObject(room, id) != room.objects.end();
    // The id must map to the sender's own actor number, must not be a multiple of kObjectsPerActor
    // and must be free in this room. stream and destroyObject find objects by id alone, so a
    // duplicate would hide one of the two.
    if (net::ownerOf(id) != s.actor || id % net::kObjectsPerActor == 0 || taken) {
        strike(s, Refusal::NotAllowed, Op::Instantiate, id, "object id " + std::to_string(id) + " is not its own");
        return true;
    }
    if (!templates_.count(name)) {
        strike(s, Refusal::UnknownTemplate, Op::Instantiate, id, quoted(name));
        return true;
    }
    if (static_cast<std::size_t>(mine) >= settings_.maxObjectsPerPlayer ||
        room.objects.size() >= settings_.maxObjectsPerRoom) {
        refuse(s, Refusal::TooMany, Op::Instantiate, id, "too many objects");
        return true;
    }
    begin(out_, Op::Created).writeInt32(s.actor);
    out_.writeUInt32(id);
    out_.writeString(name);
    out_.writeVector3(position);
    out_.writeQuaternion(rotation);
    out_.writeUInt8(group);
    out_.writePayload(data.rest());
    out_.writeUInt32(clockMs());
    // The finished message is stored byte for byte and enter replays it to later entrants, who
    // therefore see the creation time stamped here, not their arrival time. It has to be a copy
    // because out_ is reused for the next message.
    room.objects.push_back({id, s.actor, std::vector<std::uint8_t>(out_.bytes().begin(), out_.bytes().end()), {}});
    sendToRoom(room, out_, s.peer);
    return true;
}

std::vector<RoomServer::Object>::iterator RoomServer::findObject(Room& room, ObjectId id) {
    return std::find_if(room.objects.begin(), room.objects.end(), [&](const Object& o) { return o.id == id; });
}

bool RoomServer::destroyObject(Session& s, Reader& r) {
    std::uint32_t id = 0;
    if (!r.readUInt32(id) || !r.atEnd()) return false;
    Room* room = s.room;
    auto it = room ? findObject(*room, id) : std::vector<Object>::iterator{};
    // The room is tested first: without one, the iterator is a default one that must not be
    // compared.
    if (!room || it == room->objects.end()) {
        refuse(s, Refusal::NotAllowed, Op::Destroy, id, "no such object");
        return true;
    }
    if (it->owner != s.actor) {
        strike(s, Refusal::NotAllowed, Op::Destroy, id, "object " + std::to_string(id) + " belongs to another");
        return true;
    }
    room->objects.erase(it);
    begin(out_, Op::Destroyed).writeUInt32(id);
    sendToRoom(*room, out_, s.peer);
    return true;
}

bool RoomServer::stream(Session& s, Reader& r) {
    std::uint32_t id = 0;
    Reader body;
    if (!r.readUInt32(id) || !r.readPayload(body) || !r.atEnd() || !wellFormed(body)) return false;
    if (!s.room) return true;  // a state still in flight after leaving
    Room& room = *s.room;
    auto it = findObject(room, id);
    bool known = it != room.objects.end();
    // An unknown id is judged by the actor number it maps to. A state for an object its sender has
    // just destroyed thus passes as the sender's own, while one under another's number earns a
    // strike even if no such object exists.
    if ((known ? it->owner : net::ownerOf(id)) != s.actor) {
        strike(s, Refusal::NotAllowed, Op::Stream, id, "stream for object " + std::to_string(id) + " of another");
        return true;
    }
    if (!known) return true;  // ours but not created yet, or already gone: a race, not an offence
    relayed_.clear();
    net::writeKeyedState(relayed_, it->key, id, body.rest());
    std::uint32_t now = clockMs();
    for (PeerId peer : room.members)
        if (peer != s.peer) batchState(sessions_.at(peer), relayed_.bytes(), now);
    return true;
}

bool RoomServer::chatLineAllowed(const Session& s, const Reader& args) const {
    Reader line = args;
    std::string text;
    if (!line.readString(text) || !line.atEnd()) return false;
    // Under the name its room shows, which no one else there holds.
    const std::string speaker = settings_.chatOpen + s.shown + settings_.chatClose;
    // The prefix has to stand at the very start. If chatOpen were [ and chatClose ], a player
    // shown as Ann (2) would have to send [Ann (2)]hi, and just hi would reach chatMessageAllowed.
    if (text.rfind(speaker, 0) != 0) return false;
    return !settings_.chatMessageAllowed || settings_.chatMessageAllowed(std::string_view(text).substr(speaker.size()));
}

bool RoomServer::call(Session& s, Reader& r) {
    std::uint32_t id = 0;
    std::string method;
    Reader args;
    if (!(r.readUInt32(id) && r.readString(method) && r.readPayload(args) && r.atEnd()) || !wellFormed(args))
        return false;
    if (method.empty() || method.size() > settings_.maxMethodBytes) return false;
    if (!s.room) {
        refuse(s, Refusal::NotAllowed, Op::Call, id, "not in a room");
        return true;
    }
    if (!settings_.chatMethod.empty() && method == settings_.chatMethod && !chatLineAllowed(s, args)) {
        strike(s, Refusal::NotAllowed, Op::Call, id, "a chat line not one line in its own name");
        return true;
    }
    begin(out_, Op::CallRelay).writeInt32(s.actor);
    out_.writeUInt32(id);
    out_.writeString(method);
    out_.writePayload(args.rest());
    out_.writeUInt32(clockMs());
    sendToRoom(*s.room, out_, s.peer);
    return true;
}

// --- Sending ---

void RoomServer::send(PeerId peer, std::span<const std::uint8_t> bytes, bool stream) {
    if (sendWatcher_) sendWatcher_(peer, bytes);
    transport_.send(peer, stream ? net::kStreamChannel : net::kReliableChannel, bytes, !stream);
    // What a client does not read waits here; past its cap, or past its share once the server's
    // whole budget is spent, the client goes after this message has gone round.
    const std::size_t queued = transport_.queuedBytes(peer);
    // With the defaults the cap is 8 MiB and the share 1 MiB, so a client with 2 MiB waiting is
    // listed only while the whole server holds over 1 GiB. The peer is merely listed here because
    // callers are still looping over room.members; timers calls dropOverQueued later.
    const std::size_t cap = settings_.maxQueuedBytesPerPeer;
    if ((queued > cap || (queued > cap / 8 && transport_.queuedBytes() > settings_.maxQueuedBytes)) &&
        std::find(overQueued_.begin(), overQueued_.end(), peer) == overQueued_.end())
        overQueued_.push_back(peer);
}

void RoomServer::batchState(Session& to, std::span<const std::uint8_t> state, std::uint32_t now) {
    // One datagram's worth at most: a lost fragment would lose every state of a larger one.
    constexpr std::size_t kMaxBatchBytes = 1100;
    constexpr std::size_t kRestampBytes = 2;  // a UInt8 value
    if (to.batch.size() > 0 && batchDue(to.batchMs, now)) sendBatch(to);
    // Each state keeps its own relay millisecond: a copy glides over the spacing of its states'
    // stamps, so one stamp for states relayed apart would make it jump.
    bool restamp = to.batch.size() > 0 && now != to.lastStampMs;
    // The new stamp counts too: 1090 bytes held, a state of 9 and a stamp of 2 make 1101, so the
    // batch goes first. The next one opens with a full stamp and needs no restamp. A state too
    // large by itself still goes, alone in its batch.
    if (to.batch.size() > 0 && to.batch.size() + state.size() + (restamp ? kRestampBytes : 0) > kMaxBatchBytes) {
        sendBatch(to);
        restamp = false;
    }
    if (to.batch.size() == 0) {
        net::writeBatchStamp(begin(to.batch, Op::StreamBatch), now);
        to.batchMs = to.lastStampMs = now;
        // One entry per opened batch, in opening order, so flushBatches and waitMs need to look
        // only at the front for the oldest.
        batched_.emplace_back(to.peer, now);
    } else if (restamp) {
        to.batch.writeUInt8(static_cast<std::uint8_t>(now - to.batchMs));  // under the hold, so under 256
        to.lastStampMs = now;
    }
    to.batch.append(state);
    ++counters_.relayed;
}

void RoomServer::sendBatch(Session& s) {
    send(s.peer, s.batch, true);
    s.batch.clear();
}

// Unsigned subtraction survives the clock wrapping: a stamp of 4294967295 and a now of 2 are 3 ms
// apart. The minimum of 1 lets states of one millisecond gather even with a hold of 0.
bool RoomServer::batchDue(std::uint32_t stampMs, std::uint32_t now) const {
    return now - stampMs >= std::max<std::uint32_t>(batchHoldMs_, 1);
}

void RoomServer::flushBatches(bool all) {
    std::uint32_t now = clockMs();
    while (!batched_.empty()) {
        auto [peer, stamp] = batched_.front();
        Session* s = session(peer);
        // A batch may have gone early, for its size or because its player left the room. Its entry
        // then finds an empty batch or one with another stamp, and is discarded.
        bool live = s && s->batch.size() > 0 && s->batchMs == stamp;
        if (live && !all && !batchDue(stamp, now)) break;
        batched_.pop_front();
        if (live) sendBatch(*s);
    }
}

// Gives the time until the oldest batch is due, capped by the timeout: hold 3, age 1 and timeout
// 10 give 2. The hold must be computed as in batchDue, or the wait would end too early or too
// late.
std::uint32_t RoomServer::waitMs(std::uint32_t timeoutMs) const {
    if (batched_.empty()) return timeoutMs;
    std::uint32_t age = clockMs() - batched_.front().second;
    std::uint32_t hold = std::max<std::uint32_t>(batchHoldMs_, 1);
    return age >= hold ? 0 : std::min(timeoutMs, hold - age);
}

void RoomServer::sendToRoom(const Room& room, const Writer& w, PeerId except, bool stream) {
    for (PeerId peer : room.members)
        if (peer != except) {
            send(peer, w, stream);
            ++counters_.relayed;
        }
}

}  // namespace dl::server
