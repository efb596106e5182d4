/*
 * Runs the client's side of a room session: a connection state, the players and objects of the
 * current room, and the handlers attached to those objects. Requests change local state at once,
 * are built in the shared scratch_ writer and copied by queue into the outbox, which sendQueued
 * hands to the transport. Incoming bytes go through onReceived to handle, which updates the state
 * first and then tells the listeners. Listeners and handlers may call back into the client, so the
 * code copies what it passes or looks things up again after such calls.
 */
#include "platform/net/RoomClient.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace dl::net {

namespace {

// Milliseconds between two events: 10 per second gives 100, 3 gives 333 (rounded down). Zero, a
// negative rate or one above 1000 gives 0, no wait at all.
std::uint32_t intervalFor(int perSecond) { return perSecond > 0 ? static_cast<std::uint32_t>(1000 / perSecond) : 0; }

}  // namespace

RoomClient::RoomClient() {
    setSendRate(10);
    setStreamWriteRate(5);
}

// Leaves politely but tells no listener: they may be gone already.
RoomClient::~RoomClient() {
    if (state_ == ConnectionState::Disconnected) return;
    // The queue goes to the transport before the disconnect, so requests made just before
    // destruction still have a connection to leave on.
    sendQueued();
    transport_.disconnect(server_, false);
    transport_.flush();
}

void RoomClient::setSendRate(int perSecond) { sendIntervalMs_ = intervalFor(perSecond); }
void RoomClient::setStreamWriteRate(int perSecond) { writeIntervalMs_ = intervalFor(perSecond); }

// Milliseconds since epoch_ on a clock that never steps back. The 32-bit value wraps after about
// 49.7 days, so times must be compared by their difference, not by size.
std::uint32_t RoomClient::nowMs() const {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - epoch_).count());
}

// Gives 0 until a server stamp has been noted, so 0 means unknown. The sum is modulo 2^32, which
// lets the offset stand for a server clock behind this one too.
std::uint32_t RoomClient::serverTime() const { return clockKnown_ ? nowMs() + clockOffsetMs_ : 0; }

void RoomClient::noteServerTime(std::uint32_t ms) {
    // Every stamp is from the past by the time it arrives, so the latest-running estimate wins.
    std::uint32_t offset = ms - nowMs();
    // A larger offset means a stamp that travelled faster. Stamp 5000 at local 1000 gives 4000;
    // stamp 5080 at 1100 gives 3980 and is ignored; 5230 at 1200 gives 4030 and is taken. The
    // signed difference keeps the comparison right when the numbers wrap.
    if (!clockKnown_ || static_cast<std::int32_t>(offset - clockOffsetMs_) > 0) clockOffsetMs_ = offset;
    clockKnown_ = true;
}

void RoomClient::setMessageQueuePaused(bool paused) {
    queuePaused_ = paused;
    // Held messages are replayed in arrival order. The conditions are tested again for each one,
    // because a listener called on the way may pause the queue again or disconnect.
    while (!queuePaused_ && !held_.empty() && state_ != ConnectionState::Disconnected) {
        std::vector<std::uint8_t> bytes = std::move(held_.front());
        // Taken off the queue before it is handled, so a nested call from a listener cannot replay
        // the same message.
        held_.pop_front();
        onReceived(bytes);
    }
}

void RoomClient::queue(const Writer& message, bool stream) {
    // The slots and their buffers are kept between sends, so a steady stream allocates nothing.
    if (queued_ == outbox_.size()) outbox_.emplace_back();
    // queued_ counts the slots in use, while outbox_ keeps its longest length so far: after a send
    // of five messages, the next three reuse slots 0 to 2.
    Outgoing& o = outbox_[queued_++];
    // The bytes are copied because callers pass scratch_, which the next message overwrites.
    o.bytes.assign(message.bytes().begin(), message.bytes().end());
    o.stream = stream;
}

void RoomClient::sendQueued() {
    // Without a server the messages stay queued and keep their order.
    if (queued_ == 0 || server_ == 0) return;
    for (std::size_t i = 0; i < queued_; ++i) {
        const Outgoing& o = outbox_[i];
        // Streams go unreliably on their own channel, so a lost state never holds up the requests;
        // everything else is reliable.
        transport_.send(server_, o.stream ? kStreamChannel : kReliableChannel, o.bytes, !o.stream);
    }
    // Only the count is reset; the slots keep their buffers for the next round.
    queued_ = 0;
    transport_.flush();
}

void RoomClient::writeStreams() {
    // A writer may destroy or detach objects, so walk a copy of the ids (kept, so no allocation).
    writeIds_.clear();
    for (const auto& [id, handlers] : handlers_)
        if (handlers.writeStream) writeIds_.push_back(id);
    for (ObjectId id : writeIds_) {
        auto it = objects_.find(id);
        auto h = handlers_.find(id);
        // An earlier writer in this pass may have removed this object or its handlers, so both are
        // looked up again. Only the owner writes an object's state.
        if (it == objects_.end() || !it->second.isMine || h == handlers_.end() || !h->second.writeStream) continue;
        streamBody_.clear();
        h->second.writeStream(streamBody_);
        // A writer that leaves the body empty has nothing to say this time, and no message is
        // spent on it.
        if (streamBody_.size() == 0) continue;
        scratch_.begin(static_cast<std::uint8_t>(Op::Stream));
        scratch_.writeUInt32(id);
        scratch_.writePayload(streamBody_.bytes());
        queue(scratch_, true);
    }
}

// --- Lobby and rooms ---

bool RoomClient::queueRequest(Op op, std::string_view name, const RoomOptions* options) {
    scratch_.begin(static_cast<std::uint8_t>(op));
    // Only these two operations carry a name; for the others the message is the operation alone.
    if (op == Op::CreateRoom || op == Op::JoinRoom) scratch_.writeString(name);
    if (options) writeRoomOptions(scratch_, *options);
    queue(scratch_);
    // True means the request is queued, not granted; the answer comes later through handle.
    return true;
}

bool RoomClient::joinLobby() {
    if (state_ != ConnectionState::OnMaster) return false;
    // Set before the server answers, because the first room list is the answer: with
    // lobbyAnnounced_ false, it triggers onJoinedLobby.
    inLobby_ = true;
    lobbyAnnounced_ = false;
    return queueRequest(Op::JoinLobby);
}

bool RoomClient::leaveLobby() {
    if (!inLobby_) return false;
    // Cleared at once, so a room list already on its way is read but no longer reported.
    inLobby_ = false;
    return queueRequest(Op::LeaveLobby);
}

// The state moves to JoiningRoom at once, so a second create or join returns false until this one
// is answered. pending_ remembers the kind of request, which decides the failure callback in
// refused. Unlike joinRoom, this takes an empty name.
bool RoomClient::createRoom(std::string_view name, const RoomOptions& options) {
    if (state_ != ConnectionState::OnMaster) return false;
    state_ = ConnectionState::JoiningRoom;
    pending_ = Pending::Create;
    return queueRequest(Op::CreateRoom, name, &options);
}

bool RoomClient::joinRoom(std::string_view name) {
    if (state_ != ConnectionState::OnMaster || name.empty()) return false;
    state_ = ConnectionState::JoiningRoom;
    pending_ = Pending::ByName;
    return queueRequest(Op::JoinRoom, name);
}

bool RoomClient::joinRandomRoom() {
    if (state_ != ConnectionState::OnMaster) return false;
    state_ = ConnectionState::JoiningRoom;
    pending_ = Pending::Random;
    return queueRequest(Op::JoinRandom);
}

bool RoomClient::leaveRoom() {
    if (state_ != ConnectionState::InRoom) return false;
    // From here room traffic is ignored, as handle wants InRoom for it. Players and objects stay
    // in place until the server's Left clears them.
    state_ = ConnectionState::LeavingRoom;
    return queueRequest(Op::LeaveRoom);
}

// The pointer leads into players_ and is good only until a player enters or leaves; null means no
// such actor.
const Player* RoomClient::player(ActorId actor) const {
    auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.actor == actor; });
    return it == players_.end() ? nullptr : &*it;
}

Player* RoomClient::findPlayer(ActorId actor) { return const_cast<Player*>(player(actor)); }

void RoomClient::setNickname(std::string_view name) {
    RoomService::setNickname(name);
    // Kept apart from local_.nickname, which a room may replace; leftRoom restores the name from
    // here.
    chosenNickname_ = name;
    // Before the hello there is nothing to correct: Hello itself carries the nickname and
    // properties.
    if (!helloSent_) return;
    scratch_.begin(static_cast<std::uint8_t>(Op::SetNickname));
    scratch_.writeString(name);
    queue(scratch_);
}

void RoomClient::setLocalProperties(const PropertyTable& values) {
    RoomService::setLocalProperties(values);
    if (!helloSent_) return;
    scratch_.begin(static_cast<std::uint8_t>(Op::SetProperties));
    scratch_.writeTable(values);
    queue(scratch_);
}

// --- Objects ---

ObjectId RoomClient::instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                                 std::uint8_t group, std::span<const std::uint8_t> data) {
    // 0 stands for failure. An owner's count must stay below kObjectsPerActor, or the id would
    // fall into the next actor's range and ownerOf would name the wrong player.
    if (state_ != ConnectionState::InRoom || nextOwnObject_ >= kObjectsPerActor) return 0;
    // Were kObjectsPerActor 1000, actor 3's first object would be 3001 and its second 3002.
    // Numbers of destroyed objects are not used again during the same stay.
    ObjectId id = static_cast<ObjectId>(local_.actor) * kObjectsPerActor + nextOwnObject_++;
    NetObject& o = objects_[id];
    o = NetObject{id,
                  local_.actor,
                  std::string(templateName),
                  position,
                  rotation,
                  group,
                  std::vector<std::uint8_t>(data.begin(), data.end()),
                  true};
    scratch_.begin(static_cast<std::uint8_t>(Op::Instantiate));
    scratch_.writeUInt32(id);
    scratch_.writeString(templateName);
    scratch_.writeVector3(position);
    scratch_.writeQuaternion(rotation);
    scratch_.writeUInt8(group);
    scratch_.writePayload(data);
    queue(scratch_);
    // Listeners get a copy, since one of them may destroy the object and leave o dangling.
    NetObject copy = o;
    notify([&](RoomListener& l) { l.onObjectCreated(copy); });
    return id;
}

// Only the owner may destroy. The object goes at once, without waiting for the server, and
// listeners hear of it before this returns.
bool RoomClient::destroy(ObjectId id) {
    auto it = objects_.find(id);
    if (it == objects_.end() || !it->second.isMine) return false;
    scratch_.begin(static_cast<std::uint8_t>(Op::Destroy));
    scratch_.writeUInt32(id);
    queue(scratch_);
    removeObject(id);
    return true;
}

void RoomClient::removeObject(ObjectId id) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return;
    // Moved out and erased everywhere before the listeners run, so they find the object already
    // gone and a repeated removal does nothing.
    NetObject gone = std::move(it->second);
    objects_.erase(it);
    handlers_.erase(id);
    states_.forget(id);
    notify([&](RoomListener& l) { l.onObjectDestroyed(gone); });
}

const NetObject* RoomClient::object(ObjectId id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

// Replaces earlier handlers for the id and does not ask whether the object exists. Streams need
// the object as well; an incoming call needs only the handlers.
void RoomClient::attach(ObjectId id, ObjectHandlers handlers) { handlers_[id] = std::move(handlers); }
void RoomClient::detach(ObjectId id) { handlers_.erase(id); }

bool RoomClient::call(ObjectId id, std::string_view method, const Writer& args, CallTarget target) {
    if (state_ != ConnectionState::InRoom) return false;
    scratch_.begin(static_cast<std::uint8_t>(Op::Call));
    scratch_.writeUInt32(id);
    scratch_.writeString(method);
    scratch_.writePayload(args.bytes());
    queue(scratch_);
    // The target does not travel in the message. All also runs the handler here, immediately and
    // before the server has seen the call.
    if (target == CallTarget::All) {
        auto it = handlers_.find(id);
        if (it != handlers_.end() && it->second.call) {
            auto target = it->second.call;  // the call may detach its own object
            // Read from args, not from scratch_, which the handler may overwrite by sending
            // something itself.
            Reader r(args.bytes());
            target(method, r, local_.actor);
        }
    }
    return true;
}

// --- Incoming ---

void RoomClient::onReceived(std::span<const std::uint8_t> bytes) {
    Reader r(bytes, serverMessageLimits());
    std::uint8_t op = 0;
    if (!r.readHeader(op)) {
        log::warning("Room service: a message from the server with a bad header was dropped");
        return;
    }
    handle(r, static_cast<Op>(op));
    // The reader remembers its error, so the cases in handle simply return on a failed read and
    // the warning is written once, here.
    if (!r.ok())
        log::warning(std::string("Room service: a message from the server was dropped: ") + wireErrorName(r.error()));
}

// Works in two stages: the first switch takes operations that can come outside a room, each with
// its own state check where one matters; the second takes those that need InRoom.
void RoomClient::handle(Reader& r, Op op) {
    switch (op) {
        case Op::Welcome: {
            std::uint32_t time = 0;
            if (!r.readUInt32(time)) return;
            // A pending redirect is tested first, so this welcome goes to arrived and does not
            // take the OnMaster step below.
            if (!redirectRoom_.empty()) return arrived(time);
            // A welcome at any other time is ignored, so it cannot throw a client in a room back
            // to OnMaster.
            if (state_ != ConnectionState::Connecting) return;
            noteServerTime(time);
            state_ = ConnectionState::OnMaster;
            notify([](RoomListener& l) { l.onConnectedToMaster(); });
            return;
        }
        case Op::Redirect: {
            std::string address, name;
            if (r.readString(address) && r.readString(name)) follow(address, name);
            return;
        }
        case Op::Statistics: readStatistics(r, statistics_); return;
        case Op::RoomList: {
            std::int32_t count = 0;
            if (!r.readInt32(count) || count < 0) return;
            std::vector<RoomInfo> rooms;
            // The count is only a claim, so the reservation is bounded by the bytes left: a count
            // of 1000000 with 800 bytes remaining reserves 100 entries.
            rooms.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), r.remaining() / 8));
            for (std::int32_t i = 0; i < count; ++i)
                if (!readRoomInfo(r, rooms.emplace_back())) return;
            if (!inLobby_) return;
            roomList_ = std::move(rooms);
            if (!lobbyAnnounced_) {
                lobbyAnnounced_ = true;
                notify([](RoomListener& l) { l.onJoinedLobby(); });
            }
            notify([&](RoomListener& l) { l.onRoomListUpdate(roomList_); });
            return;
        }
        case Op::Refused: {
            std::int32_t code = 0;
            std::uint8_t refusedOp = 0;
            std::uint32_t id = 0;
            std::string text;
            if (r.readInt32(code) && r.readUInt8(refusedOp) && r.readUInt32(id) && r.readString(text))
                refused(static_cast<Refusal>(code), static_cast<Op>(refusedOp), id, text);
            return;
        }
        case Op::Joined: enterRoom(r); return;
        case Op::Left:
            if (state_ == ConnectionState::InRoom || state_ == ConnectionState::LeavingRoom) {
                // Runs before the state changes, so a listener told here of a destroyed object
                // cannot start a join yet. By onLeftRoom the state is OnMaster and it can.
                leftRoom();
                state_ = ConnectionState::OnMaster;
                notify([](RoomListener& l) { l.onLeftRoom(); });
                notify([](RoomListener& l) { l.onConnectedToMaster(); });
            }
            return;
        default: break;
    }
    // The rest is room traffic, meaningless outside a room.
    if (state_ != ConnectionState::InRoom) return;
    switch (op) {
        case Op::PlayerEntered: {
            Player p;
            // An actor already listed is skipped, which keeps one entry per actor.
            if (!readPlayer(r, p) || player(p.actor)) return;
            players_.push_back(std::move(p));
            // Counted from the list instead of adding one, so the two cannot disagree.
            room_.playerCount = static_cast<std::int32_t>(players_.size());
            Player copy = players_.back();
            notify([&](RoomListener& l) { l.onPlayerEntered(copy); });
            return;
        }
        case Op::PlayerLeft: {
            ActorId actor = 0;
            if (!r.readInt32(actor)) return;
            Player* p = findPlayer(actor);
            // The local player leaves through Left, which clears the whole room, so it is never
            // taken out here.
            if (!p || p->isLocal) return;
            Player gone = std::move(*p);
            // p still points at the moved-from slot; its distance from the start of the array
            // gives the position to erase.
            players_.erase(players_.begin() + (p - players_.data()));
            room_.playerCount = static_cast<std::int32_t>(players_.size());
            notify([&](RoomListener& l) { l.onPlayerLeft(gone); });
            return;
        }
        case Op::PropertiesSet: {
            ActorId actor = 0;
            PropertyTable changed;
            if (!r.readInt32(actor) || !r.readTable(changed)) return;
            Player* p = findPlayer(actor);
            if (!p) return;
            // Merged key by key: properties not named in the message keep their values.
            for (const auto& [k, v] : changed) p->properties.insert_or_assign(k, v);
            Player copy = *p;
            notify([&](RoomListener& l) { l.onPlayerPropertiesChanged(copy, changed); });
            return;
        }
        case Op::NicknameSet: {
            ActorId actor = 0;
            std::string name;
            if (!r.readInt32(actor) || !r.readString(name)) return;
            // The local name is held both here and in players_. This copy must come before the
            // move on the next line empties name.
            if (actor == local_.actor) local_.nickname = name;
            if (Player* p = findPlayer(actor)) p->nickname = std::move(name);
            return;
        }
        case Op::Created: {
            NetObject o;
            Reader data;
            std::uint32_t time = 0;
            if (!(r.readInt32(o.owner) && r.readUInt32(o.id) && r.readString(o.templateName) &&
                  r.readVector3(o.position) && r.readQuaternion(o.rotation) && r.readUInt8(o.group) &&
                  r.readPayload(data) && r.readUInt32(time)))
                return;
            // Objects made here by instantiate are stored already; an id that is known is not
            // created or announced twice.
            if (objects_.count(o.id)) return;
            o.data.assign(data.rest().begin(), data.rest().end());
            o.isMine = o.owner == local_.actor;
            noteServerTime(time);
            // std::move only casts, so the key is still read from o before the assignment takes
            // its contents.
            NetObject& stored = objects_[o.id] = std::move(o);
            NetObject copy = stored;
            notify([&](RoomListener& l) { l.onObjectCreated(copy); });
            return;
        }
        case Op::Destroyed: {
            std::uint32_t id = 0;
            if (r.readUInt32(id)) removeObject(id);
            return;
        }
        case Op::StreamBatch: {
            std::uint32_t stamp = 0;
            // States come only in a room, long after the welcome set the clock.
            if (!clockKnown_ || !readBatchStamp(r, serverTime(), stamp)) return;
            noteServerTime(stamp);
            // A batch cut short still delivers the states before the cut.
            std::uint32_t id = 0, time = stamp;
            Reader body;
            while (!r.atEnd()) {
                if (r.peekType() == static_cast<std::uint8_t>(ValueType::UInt8)) {
                    std::uint8_t later = 0;
                    r.readUInt8(later);
                    // Added to the batch's stamp, not to the previous time: with stamp 50000,
                    // markers 15 and then 30 give 50015 and 50030.
                    time = stamp + later;
                    noteServerTime(time);
                    continue;
                }
                auto read = states_.read(r, id, body);
                // After a malformed state the start of the next one is unknown, so the batch ends;
                // a dropped state costs only itself.
                if (read == StateDecoder::Result::Malformed) break;
                if (read == StateDecoder::Result::Dropped) continue;
                auto o = objects_.find(id);
                // Keys only for objects here: none outlives its object's Destroyed.
                if (o == objects_.end()) {
                    states_.forget(id);
                    continue;
                }
                auto h = handlers_.find(id);
                // The state has been decoded by now, so skipping it leaves the reader at the next
                // one. Own objects are written here, not read.
                if (o->second.isMine || h == handlers_.end() || !h->second.readStream) continue;
                h->second.readStream(body, time);
            }
            return;
        }
        case Op::CallRelay: {
            ActorId sender = 0;
            std::uint32_t id = 0, time = 0;
            std::string method;
            Reader args;
            if (!(r.readInt32(sender) && r.readUInt32(id) && r.readString(method) && r.readPayload(args) &&
                  r.readUInt32(time)))
                return;
            noteServerTime(time);
            auto h = handlers_.find(id);
            // A call for an object without a handler is lost, not kept for a later attach.
            if (h == handlers_.end() || !h->second.call) return;
            auto target = h->second.call;  // the call may detach its own object
            target(method, args, sender);
            return;
        }
        default: return;
    }
}

// Reads the whole message into locals before touching any member, so one cut short leaves the
// client as it was, still in JoiningRoom.
void RoomClient::enterRoom(Reader& r) {
    bool created = false;
    RoomInfo info;
    RoomOptions options;
    ActorId actor = 0;
    std::uint32_t time = 0;
    std::int32_t count = 0;
    // The server's time stands between the own actor and the player count, ahead of the players.
    if (!(r.readBool(created) && readRoomInfo(r, info) && readRoomOptions(r, options) && r.readInt32(actor) &&
          r.readUInt32(time) && r.readInt32(count)) ||
        count < 0)
        return;
    std::vector<Player> players;
    std::string shown = local_.nickname;
    for (std::int32_t i = 0; i < count; ++i) {
        Player& p = players.emplace_back();
        if (!readPlayer(r, p)) return;
        p.isLocal = p.actor == actor;
        if (p.isLocal) shown = p.nickname;
    }
    // A Joined that nobody waits for is ignored.
    if (state_ != ConnectionState::JoiningRoom) return;
    // The room may show this player under another name than it chose (another there holds it).
    local_.nickname = shown;
    noteServerTime(time);
    room_ = std::move(info);
    roomOptions_ = std::move(options);
    players_ = std::move(players);
    local_.actor = actor;
    nextOwnObject_ = 1;
    // Entering a room ends the lobby without a LeaveLobby; hearing room lists again takes a new
    // joinLobby.
    inLobby_ = false;
    pending_ = Pending::None;
    redirected_ = false;
    // Set before the listeners run, so they can instantiate and call at once.
    state_ = ConnectionState::InRoom;
    nextWriteMs_ = nowMs();
    // The creator hears both callbacks, created first.
    if (created) notify([](RoomListener& l) { l.onCreatedRoom(); });
    notify([](RoomListener& l) { l.onJoinedRoom(); });
}

void RoomClient::leftRoom() {
    // removeObject erases from objects_ and its listeners may destroy more, so the ids are copied
    // first. One already gone by its turn is skipped there.
    std::vector<ObjectId> ids;
    for (const auto& [id, o] : objects_) ids.push_back(id);
    for (ObjectId id : ids) removeObject(id);
    // Also drops handlers attached to ids that had no object, which the loop does not reach.
    handlers_.clear();
    players_.clear();
    room_ = RoomInfo{};
    roomOptions_ = RoomOptions{};
    local_.actor = 0;
    local_.nickname = chosenNickname_;
}

void RoomClient::refused(Refusal code, Op op, ObjectId id, const std::string& text) {
    // RoomFull with the text "try later" gives "room full: try later"; without text it is just
    // "room full".
    std::string why = std::string(refusalName(code)) + (text.empty() ? "" : ": " + text);
    if (op == Op::Hello) {
        // A refused hello is only remembered here; no listener is told at this point.
        lastRefusal_ = why;
        return;
    }
    // A request dropped at a size or rate limit (no one operation named) may be the join itself.
    bool joining = state_ == ConnectionState::JoiningRoom &&
                   (op == Op::CreateRoom || op == Op::JoinRoom || op == Op::JoinRandom || op == Op::None);
    if (joining) {
        // Copied and reset, with the state back at OnMaster, before any listener runs: a failure
        // callback may start another join at once, and a later reset would wipe its pending_.
        Pending was = pending_;
        pending_ = Pending::None;
        redirected_ = false;
        state_ = ConnectionState::OnMaster;
        if (was == Pending::Create) notify([&](RoomListener& l) { l.onCreateRoomFailed(code, why); });
        else if (was == Pending::ByName) notify([&](RoomListener& l) { l.onJoinRoomFailed(code, why); });
        else notify([&](RoomListener& l) { l.onJoinRandomFailed(code, why); });
        return;
    }
    // Undoes the object instantiate created ahead of the server's answer; listeners hear
    // onObjectDestroyed before onRefused.
    if (op == Op::Instantiate && objects_.count(id) && objects_[id].isMine) removeObject(id);
    notify([&](RoomListener& l) { l.onRefused(code, why); });
}

}  // namespace dl::net
