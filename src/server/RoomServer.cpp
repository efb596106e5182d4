/*
 * Relays messages between game clients grouped in rooms, driven by repeated calls to poll().
 * Transport events reach onReceived(), which applies size, rate and protocol checks before
 * handle() passes the message to its handler. Handlers build replies in the shared writer out_, so
 * one message must be sent before the next is begun. Object states go another way: batchState()
 * gathers them per receiver and flushBatches() sends them when due. Rooms list peer ids and
 * sessions point at rooms, so a session has to leave its room before it is erased.
 */
#include "server/RoomServer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace dl::server {

using net::Op;
using net::Reader;
using net::Refusal;
using net::Writer;

namespace {

Writer& begin(Writer& w, Op op) {
    w.begin(static_cast<std::uint8_t>(op));
    return w;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A client's text as the log and refusals show it: quoted, cut short, and with no control
// character that could fake a line of its own.
std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 64;
    std::string out = "\"";
    for (char c : text.substr(0, kShown)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out + (text.size() > kShown ? "...\"" : "\"");
}

// A payload the server passes on must itself be well formed, so no client gets garbage from it.
bool wellFormed(Reader payload) { return payload.skipAll(); }

}  // namespace

// A token bucket: tokens grow with time up to burst, and a refused take spends none. At a rate of
// 50, a gap of 40 ms adds 2 tokens. The unsigned subtraction stays right when the millisecond
// clock wraps.
bool RoomServer::Bucket::take(double cost, std::uint32_t now) {
    tokens = std::min(burst, tokens + rate * static_cast<double>(now - lastMs) / 1000.0);
    lastMs = now;
    if (tokens < cost) return false;
    tokens -= cost;
    return true;
}

// The later initialisers read settings_ rather than the parameter, which has been moved from by
// then. The hold is capped at 255 ms because batchState() writes a state's offset within its batch
// as one byte.
RoomServer::RoomServer(ServerSettings settings)
    : settings_(std::move(settings)),
      templates_(settings_.allowedTemplates.begin(), settings_.allowedTemplates.end()),
      epoch_(std::chrono::steady_clock::now()),
      random_(std::random_device{}()),
      batchHoldMs_(std::min<std::uint32_t>(settings_.batchHoldMs, 255)) {}

RoomServer::~RoomServer() = default;

// Milliseconds since construction, wrapping after about 49.7 days. Times are therefore compared by
// subtraction and not by size.
std::uint32_t RoomServer::clockMs() const {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - epoch_).count());
}

bool RoomServer::start(std::string* error) {
    net::TransportOptions options;
    options.maxPeers = settings_.maxPeers;
    options.maxPeersPerAddress = settings_.maxPeersPerAddress;
    // Twice the message limit, so an oversized message still arrives whole and is refused by us
    // with a word to its sender; anything larger the library throws away unassembled.
    options.maxPacketBytes = settings_.maxMessageBytes * 2;
    options.timeoutMs = settings_.peerTimeoutMs;
    options.channels = net::kChannelCount;
    if (!transport_.listen(settings_.host, settings_.port, options, error)) return false;
    log::info("Room server listening on " + settings_.host + ":" + std::to_string(port()));
    return true;
}

void RoomServer::run(const std::atomic<bool>& stop) {
    while (!stop.load()) poll(5);
}

void RoomServer::poll(std::uint32_t timeoutMs) {
    // One wait, one pass over the socket, the events it brought, and one send of what they
    // caused: each pass over every connection costs in proportion to the server's size.
    constexpr int kMaxEventsPerPass = 20000;
    // Events left from the last pass are already queued, so waiting on the socket would only delay
    // them.
    if (!backlog_) transport_.wait(waitMs(timeoutMs));
    net::TransportEvent e;
    int n = 0;
    // The first call polls the transport and the later ones just take what is queued, which keeps
    // it to one socket pass per poll().
    for (; n < kMaxEventsPerPass && (n == 0 ? transport_.poll(e, 0) : transport_.pollQueued(e)); ++n) {
        // A state waits no longer than its hold, however long the pass runs.
        if (!batched_.empty()) flushBatches(false);
        switch (e.kind) {
            case net::TransportEvent::Kind::Connected: onConnected(e.peer); break;
            case net::TransportEvent::Kind::Received: onReceived(e.peer, e.data); break;
            case net::TransportEvent::Kind::Disconnected: onDisconnected(e.peer); break;
            case net::TransportEvent::Kind::None: break;
        }
    }
    backlog_ = n == kMaxEventsPerPass;  // events left over wait for no socket
    // With no hold configured, everything gathered in this pass goes out now; otherwise just the
    // batches that are due.
    flushBatches(batchHoldMs_ == 0);
    // Runs before the flush, so that lists and statistics sent by the timers leave in this same
    // pass.
    timers();
    transport_.flush();
}

RoomServer::Session* RoomServer::session(PeerId peer) {
    auto it = sessions_.find(peer);
    return it == sessions_.end() ? nullptr : &it->second;
}

std::string RoomServer::who(const Session& s) const {
    std::string text = s.address;
    if (s.room) text += " (actor " + std::to_string(s.actor) + " in " + quoted(s.room->name) + ")";
    return text;
}

// The two interval settings become rates: one room per 10 seconds is 0.1 tokens a second. The
// lower bound of 0.001 avoids a division by zero.
void RoomServer::onConnected(PeerId peer) {
    Session& s = sessions_[peer];
    s.peer = peer;
    s.address = transport_.address(peer);
    std::uint32_t now = clockMs();
    s.connectedMs = now;
    s.messages.reset(settings_.messagesPerSecond, settings_.messageBurst, now);
    s.bytes.reset(settings_.bytesPerSecond, settings_.byteBurst, now);
    s.roomCreates.reset(1.0 / std::max(0.001, settings_.roomCreateEverySeconds), settings_.roomCreateBurst, now);
    s.tolerance.reset(1.0 / std::max(0.001, settings_.strikeRecoverySeconds), settings_.strikesToDrop, now);
}

void RoomServer::onDisconnected(PeerId peer) {
    Session* s = session(peer);
    // A peer that dropPeer() already removed has no session left, so its disconnect event ends
    // here.
    if (!s) return;
    log::info("Left: " + who(*s));
    leave(*s);
    if (s->welcomed) statisticsDirty_ = true;
    sessions_.erase(peer);
}

void RoomServer::onReceived(PeerId peer, std::span<const std::uint8_t> bytes) {
    Session* found = session(peer);
    if (!found) return;
    Session& s = *found;
    std::uint32_t now = clockMs();
    // Checked before the rate buckets, so an oversized message costs a strike but no message or
    // byte tokens.
    if (bytes.size() > settings_.maxMessageBytes) {
        strike(s, Refusal::BadMessage, Op::None, 0, "message of " + std::to_string(bytes.size()) + " bytes");
        return;
    }
    // The message token is taken first: if the byte bucket then refuses, that token is still
    // spent.
    if (!s.messages.take(1, now) || !s.bytes.take(static_cast<double>(bytes.size()), now)) {
        strike(s, Refusal::RateLimited, Op::None, 0, "too many messages");
        return;
    }
    net::WireLimits limits;
    limits.maxStringBytes = settings_.maxMessageBytes;
    limits.maxTableEntries = settings_.maxPropertyEntries;
    Reader r(bytes, limits);
    std::uint8_t op = 0;
    if (!r.readHeader(op)) {
        refuse(s, Refusal::WrongProtocol, Op::Hello, 0, "another protocol version");
        dropPeer(s, "another protocol version");
        return;
    }
    if (!s.welcomed && static_cast<Op>(op) != Op::Hello) {
        dropPeer(s, "spoke before saying hello");
        return;
    }
    if (!handle(s, static_cast<Op>(op), r)) {
        // A handler may have dropped the peer and destroyed its session, so s must not be touched
        // until the lookup shows it still exists.
        if (session(peer))
            strike(s, Refusal::BadMessage, static_cast<Op>(op), 0,
                   r.ok() ? "unexpected message" : net::wireErrorName(r.error()));
    }
}

// Each handler reads its whole message before it acts; false means malformed.
bool RoomServer::handle(Session& s, Op op, Reader& r) {
    // For messages with nothing more to read: trailing bytes count as malformed.
    auto done = [&r] { return r.ok() && r.atEnd(); };
    switch (op) {
        // A second Hello returns false and so earns a strike.
        case Op::Hello: return !s.welcomed && hello(s, r);
        case Op::JoinLobby:
            if (!done()) return false;
            s.inLobby = true;
            // The newcomer gets the list at once; later ones come from timers() when a room of its
            // version changes.
            sendRoomList(s);
            return true;
        case Op::LeaveLobby:
            if (!done()) return false;
            s.inLobby = false;
            return true;
        case Op::CreateRoom: return createRoom(s, r);
        case Op::JoinRoom: return joinRoom(s, r);
        case Op::JoinRandom: return joinRandom(s, r);
        case Op::LeaveRoom:
            if (!done()) return false;
            if (!s.room) {
                refuse(s, Refusal::NotAllowed, op, 0, "not in a room");
                return true;
            }
            leave(s);
            send(s.peer, begin(out_, Op::Left));
            return true;
        case Op::SetNickname: {
            std::string name;
            if (!r.readString(name) || !done()) return false;
            if (name.size() > settings_.maxNicknameBytes) {
                strike(s, Refusal::BadMessage, op, 0, "nickname too long");
                return true;
            }
            s.nickname = std::move(name);
            if (s.room) {
                begin(out_, Op::NicknameSet).writeInt32(s.actor);
                out_.writeString(s.nickname);
                // An exception of 0 leaves nobody out, so the sender hears its own new name too.
                // This relies on no peer having the id 0.
                sendToRoom(*s.room, out_, 0);
            }
            return true;
        }
        case Op::SetProperties: return setProperties(s, r);
        case Op::Instantiate: return instantiate(s, r);
        case Op::Destroy: return destroyObject(s, r);
        case Op::Stream: return stream(s, r);
        case Op::Call: return call(s, r);
        default: return false;
    }
}

bool RoomServer::hello(Session& s, Reader& r) {
    std::string appId, version, region, nickname;
    net::PropertyTable properties;
    if (!(r.readString(appId) && r.readString(version) && r.readString(region) && r.readString(nickname) &&
          r.readTable(properties) && r.atEnd()))
        return false;
    if (!settings_.appId.empty() && appId != settings_.appId) {
        refuse(s, Refusal::WrongApplication, Op::Hello, 0, "unknown application");
        // dropPeer() destroys s. Returning true afterwards tells onReceived() that the message has
        // been dealt with.
        dropPeer(s, "unknown application");
        return true;
    }
    if (version.size() > settings_.maxNameBytes || nickname.size() > settings_.maxNicknameBytes) {
        dropPeer(s, "game version or nickname too long");
        return true;
    }
    s.welcomed = true;
    s.version = std::move(version);
    s.nickname = std::move(nickname);
    s.properties = std::move(properties);
    log::info("Joined: " + s.address + " game version " + quoted(s.version) +
              (region.empty() ? "" : " region " + quoted(region)));
    begin(out_, Op::Welcome).writeUInt32(clockMs());
    send(s.peer, out_);
    begin(out_, Op::Statistics);
    net::writeStatistics(out_, statistics());
    send(s.peer, out_);
    statisticsDirty_ = true;
    return true;
}

// Rooms are keyed by game version and name, so clients of different versions do not meet, and the
// same name can exist once per version.
RoomServer::Room* RoomServer::findRoom(const std::string& version, const std::string& name) {
    auto it = rooms_.find({version, name});
    return it == rooms_.end() ? nullptr : it->second.get();
}

// Custom properties appear in listings only if lobbyProperties names them; names without a value
// are skipped.
net::RoomInfo RoomServer::infoOf(const Room& room) const {
    net::RoomInfo info{room.name, static_cast<std::int32_t>(room.members.size()), room.options.maxPlayers,
                       room.options.open, room.options.visible, {}};
    for (const std::string& name : room.options.lobbyProperties)
        if (auto it = room.options.customProperties.find(name); it != room.options.customProperties.end())
            info.properties.insert(*it);
    return info;
}

bool RoomServer::createRoom(Session& s, Reader& r) {
    std::string name;
    net::RoomOptions options;
    if (!r.readString(name) || !net::readRoomOptions(r, options) || !r.atEnd()) return false;
    if (s.room) {
        refuse(s, Refusal::NotAllowed, Op::CreateRoom, 0, "already in a room");
        return true;
    }
    if (name.size() > settings_.maxNameBytes) {
        strike(s, Refusal::BadMessage, Op::CreateRoom, 0, "room name too long");
        return true;
    }
    // Taken after the cheaper checks, so a malformed request costs no token, but a request for a
    // name already in use does.
    if (!s.roomCreates.take(1, clockMs())) {
        refuse(s, Refusal::TooMany, Op::CreateRoom, 0, "too many rooms created");
        return true;
    }
    // The rule for a room created without a name: the server names it.
    while (name.empty() || (name.rfind("room-", 0) == 0 && findRoom(s.version, name)))
        name = "room-" + std::to_string(++roomSerial_);
    // A taken name starting with "room-" has just been replaced by a fresh serial one, so what is
    // refused here is a clash on some other name.
    if (findRoom(s.version, name)) {
        refuse(s, Refusal::NameTaken, Op::CreateRoom, 0, quoted(name));
        return true;
    }
    auto room = std::make_unique<Room>();
    room->version = s.version;
    room->name = name;
    room->options = std::move(options);
    // Zero asks for the server's maximum. With that at 16, requests for 0, 8 and 50 give 16, 8 and
    // 16.
    room->capacity = room->options.maxPlayers == 0 ? settings_.maxPlayersPerRoom
                                                   : std::min(room->options.maxPlayers, settings_.maxPlayersPerRoom);
    // The room lives on the heap, so this reference and the pointer kept in each member's session
    // stay good after ownership moves into the map.
    Room& made = *room;
    rooms_[{s.version, name}] = std::move(room);
    log::info("Room created: " + quoted(name) + " (game version " + quoted(s.version) + ") by " + s.address);
    enter(s, made, true);
    return true;
}

bool RoomServer::joinRoom(Session& s, Reader& r) {
    std::string name;
    if (!r.readString(name) || !r.atEnd()) return false;
    Room* room = s.room ? nullptr : findRoom(s.version, name);
    // The first matching reason wins. The null test has to come before the two that read the room.
    Refusal why = s.room                                     ? Refusal::NotAllowed
                  : !room                                    ? Refusal::NoSuchRoom
                  : !room->options.open                      ? Refusal::RoomClosed
                  : room->members.size() >= room->capacity   ? Refusal::RoomFull
                                                             : Refusal::None;
    if (why != Refusal::None) {
        refuse(s, why, Op::JoinRoom, 0, quoted(name));
        return true;
    }
    enter(s, *room, false);
    return true;
}

bool RoomServer::joinRandom(Session& s, Reader& r) {
    if (!r.atEnd()) return false;
    // Collects the candidates first so that each has the same chance; the client's own version,
    // openness, visibility and a free place are required.
    std::vector<Room*> open;
    if (!s.room)
        for (auto& [key, room] : rooms_)
            if (key.first == s.version && room->options.open && room->options.visible &&
                room->members.size() < room->capacity)
                open.push_back(room.get());
    if (open.empty()) {
        refuse(s, s.room ? Refusal::NotAllowed : Refusal::NoRoomAvailable, Op::JoinRandom, 0, "");
        return true;
    }
    enter(s, *open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(random_)], false);
    return true;
}

// Lets a session into a room, in an order the newcomer depends on: it is added to the members
// first, so the Joined message lists it too, then receives the existing objects, and the others
// are told last. Actor numbers count upwards within a room and are not handed back, so a later
// player does not inherit an earlier one's number.
void RoomServer::enter(Session& s, Room& room, bool created) {
    s.inLobby = false;
    s.room = &room;
    s.actor = room.nextActor++;
    room.members.push_back(s.peer);

    begin(out_, Op::Joined).writeBool(created);
    net::writeRoomInfo(out_, infoOf(room));
    net::writeRoomOptions(out_, room.options);
    out_.writeInt32(s.actor);
    out_.writeUInt32(clockMs());
    out_.writeInt32(static_cast<std::int32_t>(room.members.size()));
    for (PeerId peer : room.members) {
        const Session& m = sessions_.at(peer);
        net::writePlayer(out_, {m.actor, m.nickname, m.properties, false});
    }
    send(s.peer, out_);
    // Replays the stored Created messages byte for byte, with their original time stamps. They use
    // the reliable channel like Joined.
    for (const Object& o : room.objects) send(s.peer, o.created, false);

    begin(out_, Op::PlayerEntered);
    net::writePlayer(out_, {s.actor, s.nickname, s.properties, false});
    sendToRoom(room, out_, s.peer);
    log::info("Entered room " + quoted(room.name) + ": " + who(s));
    changed(room);
}

// Does nothing outside a room, so callers need not check. The session is taken off the member list
// before PlayerLeft goes out, and s.actor is cleared only after the messages and the object
// cleanup have used it.
void RoomServer::leave(Session& s) {
    if (!s.room) return;
    // The states held for it are this room's: they go now, not into the next room it joins.
    if (s.batch.size() > 0) sendBatch(s);
    Room& room = *s.room;
    log::info("Left room " + quoted(room.name) + ": " + who(s));
    std::erase(room.members, s.peer);
    s.room = nullptr;
    begin(out_, Op::PlayerLeft).writeInt32(s.actor);
    sendToRoom(room, out_, 0);
    // Without this option the objects stay in the room and are replayed to players who join later.
    if (room.options.cleanupCacheOnLeave) removeObjectsOf(room, s.actor);
    s.actor = 0;
    changed(room);
    if (!room.members.empty()) return;
    // A negative time to live counts as zero and closes the room at once. Otherwise the server's
    // maximum caps it: 60000 asked with 30000 allowed keeps the room for 30 seconds.
    std::uint32_t keep = static_cast<std::uint32_t>(std::max(0, room.options.emptyRoomTtlMs));
    if (keep == 0) closeRoom(room);
    else room.emptyUntilMs = clockMs() + std::min(keep, settings_.maxEmptyRoomTtlMs);
}

void RoomServer::closeRoom(Room& room) {
    log::info("Room closed: " + quoted(room.name));
    // Must come before the erase, which destroys the room; callers may not use their reference
    // afterwards.
    changed(room);
    rooms_.erase({room.version, room.name});
}

// Announces each removal from inside the erase predicate. That works because sendToRoom() reads
// the members and leaves room.objects alone.
void RoomServer::removeObjectsOf(Room& room, ActorId owner) {
    std::erase_if(room.objects, [&](const Object& o) {
        if (o.owner != owner) return false;
        begin(out_, Op::Destroyed).writeUInt32(o.id);
        sendToRoom(room, out_, 0);
        return true;
    });
}

bool RoomServer::setProperties(Session& s, Reader& r) {
    net::PropertyTable values;
    if (!r.readTable(values) || !r.atEnd()) return false;
    // Merges into a copy, so a refused update leaves the session's table as it was. The limits
    // apply to the merged table, not just to the new values; keys can be overwritten here but not
    // removed.
    net::PropertyTable merged = s.properties;
    for (const auto& [k, v] : values) merged.insert_or_assign(k, v);
    // A separate writer used just to measure the encoded size.
    Writer size;
    size.writeTable(merged);
    if (merged.size() > settings_.maxPropertyEntries || size.size() > settings_.maxPropertyBytes) {
        strike(s, Refusal::TooMany, Op::SetProperties, 0, "too many properties");
        return true;
    }
    s.properties = std::move(merged);
    if (s.room) {
        begin(out_, Op::PropertiesSet).writeInt32(s.actor);
        // Relays the changed values, not the whole table. The sender is included only when the
        // room echoes properties.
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
    // wellFormed() works on a copy of the reader, so data is still at its start when its bytes are
    // passed on below.
    if (!finite(position) || !finite(rotation) || !wellFormed(data)) return false;
    if (!s.room) {
        refuse(s, Refusal::NotAllowed, Op::Instantiate, id, "not in a room");
        return true;
    }
    Room& room = *s.room;
    auto mine = std::count_if(room.objects.begin(), room.objects.end(), [&](const Object& o) { return o.owner == s.actor; });
    bool taken = findObject(room, id) != room.objects.end();
    // An id must fall in the sender's own range, must not be a multiple of kObjectsPerActor and
    // must not be in use. This keeps ids unique in the room without the server handing them out.
    if (net::ownerOf(id) != s.actor || id % net::kObjectsPerActor == 0 || taken) {
        strike(s, Refusal::NotAllowed, Op::Instantiate, id, "object id " + std::to_string(id) + " is not its own");
        return true;
    }
    if (!templates_.count(name)) {
        strike(s, Refusal::UnknownTemplate, Op::Instantiate, id,
               quoted(name));
        return true;
    }
    // Hitting a limit is refused without a strike, unlike a foreign id or an unknown template.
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
    // Keeps its own copy of the finished message, since out_ is reused; enter() sends these bytes
    // to later arrivals.
    room.objects.push_back({id, s.actor, std::vector<std::uint8_t>(out_.bytes().begin(), out_.bytes().end())});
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
    // Testing the room first matters: without one, the iterator is default-made and must not be
    // compared.
    if (!room || it == room->objects.end()) {
        refuse(s, Refusal::NotAllowed, Op::Destroy, id, "no such object");
        return true;
    }
    // A missing object may just be gone already and is only refused; trying to destroy another
    // player's costs a strike.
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
    // For an object in the room the recorded owner decides; for an unknown id, the actor number
    // within the id does.
    if ((known ? it->owner : net::ownerOf(id)) != s.actor) {
        strike(s, Refusal::NotAllowed, Op::Stream, id, "stream for object " + std::to_string(id) + " of another");
        return true;
    }
    if (!known) return true;  // ours but not created yet, or already gone: a race, not an offence
    // Read once, so that this state carries the same time for all its receivers.
    std::uint32_t now = clockMs();
    for (PeerId peer : room.members)
        if (peer != s.peer) batchState(sessions_.at(peer), id, body.rest(), now);
    return true;
}

bool RoomServer::call(Session& s, Reader& r) {
    std::uint32_t id = 0;
    std::string method;
    Reader args;
    if (!(r.readUInt32(id) && r.readString(method) && r.readPayload(args) && r.atEnd()) || !wellFormed(args))
        return false;
    // An empty or overlong method name counts as malformed and so earns a strike.
    if (method.empty() || method.size() > settings_.maxMethodBytes) return false;
    if (!s.room) {
        refuse(s, Refusal::NotAllowed, Op::Call, id, "not in a room");
        return true;
    }
    if (!settings_.chatMethod.empty() && method == settings_.chatMethod) {
        // Reads from a copy, so args still holds the whole payload for the relay below.
        Reader line = args;
        std::string text;
        std::string speaker = settings_.chatOpen + s.nickname + settings_.chatClose;
        // The payload must be a single string that begins with the sender's decorated nickname.
        // With "<" and "> " as the decoration, a player called Ann has to send a line starting
        // "<Ann> ".
        if (!line.readString(text) || !line.atEnd() || text.rfind(speaker, 0) != 0) {
            strike(s, Refusal::NotAllowed, Op::Call, id, "a chat line not in its own name");
            return true;
        }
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
    // All outgoing messages pass through here, so the watcher sees each one before the transport
    // does.
    if (sendWatcher_) sendWatcher_(peer, bytes);
    transport_.send(peer, stream ? net::kStreamChannel : net::kReliableChannel, bytes, !stream);
}

// Adds one state to the receiver's batch, first sending that batch if it is due or too full. A new
// batch starts with a full time stamp; states added in a later millisecond are preceded by a
// one-byte offset from it.
void RoomServer::batchState(Session& to, ObjectId id, std::span<const std::uint8_t> body, std::uint32_t now) {
    // One datagram's worth at most: a lost fragment would lose every state of a larger one.
    constexpr std::size_t kMaxBatchBytes = 1100;
    constexpr std::size_t kMaxStateFraming = 11;  // type byte and two numbers of up to five bytes
    constexpr std::size_t kRestampBytes = 2;      // a UInt8 value
    // Sending a due batch first keeps the offset below the hold, and so within a byte.
    if (to.batch.size() > 0 && batchDue(to.batchMs, now)) sendBatch(to);
    // Each state keeps its own relay millisecond: a copy glides over the spacing of its states'
    // stamps, so one stamp for states relayed apart would make it jump.
    bool restamp = to.batch.size() > 0 && now != to.lastStampMs;
    // Worst-case framing is counted: a batch of 1080 bytes and a body of 10 make 1080 + 10 + 11 =
    // 1101, so the batch goes first. A body too big for the limit still travels, in a batch of its
    // own.
    if (to.batch.size() > 0 &&
        to.batch.size() + body.size() + kMaxStateFraming + (restamp ? kRestampBytes : 0) > kMaxBatchBytes) {
        sendBatch(to);
        restamp = false;
    }
    if (to.batch.size() == 0) {
        begin(to.batch, Op::StreamBatch).writeUInt32(now);
        to.batchMs = to.lastStampMs = now;
        // Queued by start time; flushBatches() uses the stamp to tell whether the entry still
        // refers to the current batch.
        batched_.emplace_back(to.peer, now);
    } else if (restamp) {
        // For a batch begun at 5000, a state relayed at 5012 writes 12.
        to.batch.writeUInt8(static_cast<std::uint8_t>(now - to.batchMs));  // under the hold, so under 256
        to.lastStampMs = now;
    }
    to.batch.writeState(id, body);
    ++counters_.relayed;
}

// The queue entry stays in batched_ and is discarded when flushBatches() reaches it.
void RoomServer::sendBatch(Session& s) {
    send(s.peer, s.batch, true);
    s.batch.clear();
}

bool RoomServer::batchDue(std::uint32_t stampMs, std::uint32_t now) const {
    // A hold of zero is treated as one millisecond here.
    return now - stampMs >= std::max<std::uint32_t>(batchHoldMs_, 1);
}

// Entries are in order of start time, so the first live one that is not due ends the loop. An
// entry is stale if its batch was sent early or replaced. Two batches begun in the same
// millisecond leave equal entries: the first sends the batch and the second finds it empty.
void RoomServer::flushBatches(bool all) {
    std::uint32_t now = clockMs();
    while (!batched_.empty()) {
        auto [peer, stamp] = batched_.front();
        Session* s = session(peer);
        bool live = s && s->batch.size() > 0 && s->batchMs == stamp;
        if (live && !all && !batchDue(stamp, now)) break;
        batched_.pop_front();
        if (live) sendBatch(*s);
    }
}

// Shortens the socket wait so the oldest batch is not held too long: with a hold of 10, an age of
// 7 and a timeout of 5, it waits 3 ms.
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

void RoomServer::sendRoomList(Session& s) {
    begin(out_, Op::RoomList);
    // Gathered before writing because the count precedes the entries. Closed and full rooms are
    // listed too, as only visibility, version and the cap are tested.
    std::vector<const Room*> listed;
    for (const auto& [key, room] : rooms_)
        if (key.first == s.version && room->options.visible && listed.size() < settings_.maxListedRooms)
            listed.push_back(room.get());
    out_.writeInt32(static_cast<std::int32_t>(listed.size()));
    for (const Room* room : listed) net::writeRoomInfo(out_, infoOf(*room));
    send(s.peer, out_);
}

void RoomServer::refuse(Session& s, Refusal code, Op op, ObjectId id, const std::string& why) {
    ++counters_.refused;
    std::uint32_t now = clockMs();
    // A flood would fill the log, and answering each message would echo it back: one line a
    // second per connection shows it, and a rate refusal is told only then.
    bool speak = s.lastStrikeLogMs == 0 || now - s.lastStrikeLogMs >= 1000;
    if (speak) {
        // Zero means nothing has been logged yet, so a refusal in the clock's first millisecond is
        // stored as 1.
        s.lastStrikeLogMs = now == 0 ? 1 : now;
        log::info(std::string("Refused: ") + who(s) + ": " + net::refusalName(code) + (why.empty() ? "" : " (" + why + ")"));
    }
    if (code == Refusal::RateLimited && !speak) return;
    begin(out_, Op::Refused).writeInt32(static_cast<std::int32_t>(code));
    out_.writeUInt8(static_cast<std::uint8_t>(op));
    out_.writeUInt32(id);
    out_.writeString(why);
    send(s.peer, out_);
}

// A refusal that also costs tolerance. From a full bucket with strikesToDrop at 5, five quick
// strikes pass and the sixth drops the peer. That destroys s, so callers must return without using
// it.
void RoomServer::strike(Session& s, Refusal code, Op op, ObjectId id, const std::string& why) {
    refuse(s, code, op, id, why);
    if (!s.tolerance.take(1, clockMs())) dropPeer(s, "repeated abuse");
}

void RoomServer::dropPeer(Session& s, const std::string& why) {
    ++counters_.dropped;
    // Copied because s is gone after the erase below. The log line comes before leave(), while
    // who() can still name the room.
    PeerId peer = s.peer;
    log::warning("Dropped: " + who(s) + ": " + why);
    leave(s);
    if (s.welcomed) statisticsDirty_ = true;
    transport_.disconnect(peer, false);
    sessions_.erase(peer);
}

// --- Lobby and statistics ---

void RoomServer::changed(const Room& room) {
    // Only marks the change; timers() sends the lists and statistics later, so many changes within
    // an interval cost one update.
    dirtyPools_.insert(room.version);
    statisticsDirty_ = true;
}

// Counts sessions that have said hello. With 10 of them and 4 in rooms, 6 are reported as being on
// the master.
net::Statistics RoomServer::statistics() const {
    net::Statistics st;
    for (const auto& [peer, s] : sessions_) {
        if (!s.welcomed) continue;
        ++st.playersConnected;
        if (s.room) ++st.playersInRooms;
    }
    st.playersOnMaster = st.playersConnected - st.playersInRooms;
    st.rooms = static_cast<std::int32_t>(rooms_.size());
    return st;
}

void RoomServer::timers() {
    std::uint32_t now = clockMs();
    // Silent connections and empty rooms past their time, looked for a few times a second.
    if (static_cast<std::int32_t>(now - nextSweepMs_) >= 0) {
        // Sweeps at a quarter of the hello timeout, but at most 100 ms apart: a timeout of 200
        // gives 51 ms, one of 5000 gives 100.
        nextSweepMs_ = now + std::min<std::uint32_t>(settings_.helloTimeoutMs / 4 + 1, 100);
        // Collected first because dropPeer() erases from sessions_, which would break the loop
        // over it. Expired rooms are handled the same way below.
        std::vector<PeerId> silent;
        for (const auto& [peer, s] : sessions_)
            if (!s.welcomed && now - s.connectedMs >= settings_.helloTimeoutMs) silent.push_back(peer);
        for (PeerId peer : silent) dropPeer(sessions_.at(peer), "no hello in time");
        std::vector<Room*> expired;
        for (auto& [key, room] : rooms_)
            if (room->members.empty() && static_cast<std::int32_t>(now - room->emptyUntilMs) >= 0)
                expired.push_back(room.get());
        for (Room* room : expired) closeRoom(*room);
    }
    if (!dirtyPools_.empty() && static_cast<std::int32_t>(now - nextListMs_) >= 0) {
        // Marks made before this time stay set until it comes, so changes are delayed rather than
        // lost.
        nextListMs_ = now + settings_.roomListIntervalMs;
        for (auto& [peer, s] : sessions_)
            if (s.inLobby && dirtyPools_.count(s.version)) sendRoomList(s);
        dirtyPools_.clear();
    }
    if (statisticsDirty_ && static_cast<std::int32_t>(now - nextStatisticsMs_) >= 0) {
        nextStatisticsMs_ = now + settings_.statisticsIntervalMs;
        statisticsDirty_ = false;
        // Built once and sent to all welcomed sessions.
        begin(out_, Op::Statistics);
        net::writeStatistics(out_, statistics());
        for (auto& [peer, s] : sessions_)
            if (s.welcomed) send(peer, out_);
    }
}

}  // namespace dl::server
