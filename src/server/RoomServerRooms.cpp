// The room server's rooms: creating, joining and leaving them, and the names players show there.
#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "server/RoomServer.h"
#include "server/ServerWire.h"

namespace dl::server {

namespace {
// The custom properties a room shows in the lobby's list.
net::PropertyTable listedOf(const net::RoomOptions& o) {
    net::PropertyTable listed;
    for (const std::string& name : o.lobbyProperties)
        if (auto it = o.customProperties.find(name); it != o.customProperties.end()) listed.insert(*it);
    return listed;
}
}  // namespace

// The key is the pair of version and name, so two game versions can each have a room of the same
// name without meeting.
RoomServer::Room* RoomServer::findRoom(const std::string& version, const std::string& name) {
    auto it = rooms_.find({version, name});
    return it == rooms_.end() ? nullptr : it->second.get();
}

// The size given is the one the creator asked for, where 0 stands for the server's limit; joins
// are checked against room.capacity instead.
net::RoomInfo RoomServer::infoOf(const Room& room) const {
    return {room.name,
            static_cast<std::int32_t>(room.members.size()),
            room.options.maxPlayers,
            room.options.open,
            room.options.visible,
            listedOf(room.options)};
}

bool RoomServer::createRoom(Session& s, Reader& r) {
    std::string name;
    net::RoomOptions options;
    if (!r.readString(name) || !net::readRoomOptions(r, options) || !r.atEnd()) return false;
    if (s.room) {
        refuse(s, Refusal::NotAllowed, Op::CreateRoom, 0, "already in a room");
        return true;
    }
    if (utf8::characters(name) > settings_.maxRoomNameCharacters || utf8::hasControl(name)) {
        strike(s, Refusal::BadMessage, Op::CreateRoom, 0, "room name not allowed");
        return true;
    }
    AddressBudget& budget = *s.budget;
    auto tooMany = [&](const std::string& why) {
        refuse(s, Refusal::TooMany, Op::CreateRoom, 0, why);
        return true;
    };
    // What the room lists goes to every lobby player with every list.
    std::size_t lobbyBytes = 0;
    if (options.visible) {
        Writer listed;
        listed.writeTable(listedOf(options));
        lobbyBytes = listed.size();
    }
    if (budget.rooms >= settings_.maxRoomsPerAddress) return tooMany("too many rooms from this address");
    // Hidden rooms add 0 here. With a share of 8192 bytes, an address whose rooms list 8000 cannot
    // add a visible room listing 300, but can still create a hidden one.
    if (budget.lobbyBytes + lobbyBytes > settings_.maxLobbyBytesPerAddress)
        return tooMany("lobby properties over this address's share");
    if (rooms_.size() >= settings_.maxRooms) return tooMany("the server holds all the rooms it may");
    // The rule for a room created without a name: the server names it.
    const std::string requested = name;
    // A taken name that starts with room- is replaced, not refused: asking for room-7 while it
    // exists and roomSerial_ is 11 gives room-12. The numbers have gaps because changed draws on
    // the same counter for list versions.
    while (name.empty() || (name.rfind("room-", 0) == 0 && findRoom(s.version, name)))
        name = "room-" + std::to_string(++roomSerial_);
    if (findRoom(s.version, name)) {
        refuse(s, Refusal::NameTaken, Op::CreateRoom, 0, quoted(name));
        return true;
    }
    // Drawn after the checks above, so a refused name or a full address costs no creation. A
    // creation also uses up one of the address's joins.
    if (!s.roomCreates.take(1, clockMs())) return tooMany("too many rooms created");
    if (!mayJoin(s, Op::CreateRoom)) return true;
    // Across the fleet the first claim of a name wins; a name this server made up tries the next.
    bool madeUp = requested.empty() || requested.rfind("room-", 0) == 0;
    // Up to nine claims are made: the name at hand, then eight new numbers. A name the client
    // chose without the room- prefix gets a single claim, as swapping it would put the player in a
    // room nobody asked for.
    for (int tries = 0; !claimName(s.version, name, options); ++tries) {
        if (!madeUp || tries == 8) {
            refuse(s, Refusal::NameTaken, Op::CreateRoom, 0, quoted(name));
            return true;
        }
        do name = "room-" + std::to_string(++roomSerial_);
        while (findRoom(s.version, name));
    }
    auto room = std::make_unique<Room>();
    room->version = s.version;
    room->name = name;
    room->options = std::move(options);
    // A request for 0 gets the server's limit and a larger one is cut to it: with a limit of 100,
    // both 0 and 200 give 100.
    room->capacity = room->options.maxPlayers == 0 ? settings_.maxPlayersPerRoom
                                                   : std::min(room->options.maxPlayers, settings_.maxPlayersPerRoom);
    // closeRoom gives the room and its bytes back through this pointer, perhaps long after the
    // creator has gone, so the budget must outlive the room.
    room->creator = &budget;
    room->lobbyBytes = lobbyBytes;
    ++budget.rooms;
    budget.lobbyBytes += lobbyBytes;
    Room& made = *room;
    rooms_[{s.version, name}] = std::move(room);
    log::info("Room created: " + quoted(name) + " (game version " + quoted(s.version) + ") by " + s.address);
    enter(s, made, true);
    return true;
}

// False means the client has already been answered, so a caller just returns true and sends
// nothing more.
bool RoomServer::mayJoin(Session& s, Op op) {
    if (s.budget->joins.take(1, clockMs())) return true;
    // Told every time: the client waits for the answer to its join.
    refuse(s, Refusal::TooMany, op, 0, "too many joins from this address");
    return false;
}

bool RoomServer::joinRoom(Session& s, Reader& r) {
    std::string name;
    if (!r.readString(name) || !r.atEnd()) return false;
    Room* room = s.room ? nullptr : findRoom(s.version, name);
    if (!s.room && !room && !name.empty() && directory_) {
        // Asking the directory costs a round trip, so it draws on the address's joins.
        if (!mayJoin(s, Op::JoinRoom)) return true;
        if (const directory::RoomEntry* elsewhere = remoteRoom(s.version, name)) {
            redirect(s, *elsewhere);
            return true;
        }
    }
    // The order matters: the tests for being in a room and for a missing room come before the ones
    // that read room. A refusal for a closed or full room here costs the address no join.
    Refusal why = s.room                                   ? Refusal::NotAllowed
                  : !room                                  ? Refusal::NoSuchRoom
                  : !room->options.open                    ? Refusal::RoomClosed
                  : room->members.size() >= room->capacity ? Refusal::RoomFull
                                                           : Refusal::None;
    if (why != Refusal::None) {
        refuse(s, why, Op::JoinRoom, 0, quoted(name));
        return true;
    }
    if (mayJoin(s, Op::JoinRoom)) enter(s, *room, false);
    return true;
}

bool RoomServer::joinRandom(Session& s, Reader& r) {
    if (!r.atEnd()) return false;
    std::vector<Room*> open;
    if (!s.room)
        for (auto it = rooms_.lower_bound({s.version, ""}); it != rooms_.end() && it->first.first == s.version; ++it) {
            Room& room = *it->second;
            if (room.options.open && room.options.visible && room.members.size() < room.capacity) open.push_back(&room);
        }
    std::vector<const directory::RoomEntry*> elsewhere;
    if (!s.room) elsewhere = remoteCandidates(s.version);
    if (open.empty() && elsewhere.empty()) {
        refuse(s, s.room ? Refusal::NotAllowed : Refusal::NoRoomAvailable, Op::JoinRandom, 0, "");
        return true;
    }
    if (!mayJoin(s, Op::JoinRandom)) return true;
    // Every open room of the fleet alike, wherever it is held.
    std::size_t pick = std::uniform_int_distribution<std::size_t>(0, open.size() + elsewhere.size() - 1)(random_);
    // With 3 rooms here and 2 elsewhere, pick runs from 0 to 4, and 3 means elsewhere[0]. The
    // early return for two empty lists keeps the upper bound from wrapping below zero.
    if (pick < open.size()) enter(s, *open[pick], false);
    else redirect(s, *elsewhere[pick - open.size()]);
    return true;
}

void RoomServer::enter(Session& s, Room& room, bool created) {
    s.inLobby = false;
    s.shown = shownIn(room, s);
    s.room = &room;
    // Numbers count up and are not handed out again on leaving. Objects may stay behind under
    // their owner's number, and a newcomer given that number would own them.
    s.actor = room.nextActor++;
    // Added before the Joined message is written, so its player count and player list include the
    // newcomer.
    room.members.push_back(s.peer);

    begin(out_, Op::Joined).writeBool(created);
    net::writeRoomInfo(out_, infoOf(room));
    net::writeRoomOptions(out_, room.options);
    out_.writeInt32(s.actor);
    out_.writeUInt32(clockMs());
    out_.writeInt32(static_cast<std::int32_t>(room.members.size()));
    for (PeerId peer : room.members) {
        const Session& m = sessions_.at(peer);
        net::writePlayer(out_, {m.actor, m.shown, m.properties, false});
    }
    send(s.peer, out_);
    // The newcomer holds no key yet: each object's next state goes as one.
    for (Object& o : room.objects) {
        send(s.peer, o.created, false);
        o.key.renew();
    }

    begin(out_, Op::PlayerEntered);
    net::writePlayer(out_, {s.actor, s.shown, s.properties, false});
    sendToRoom(room, out_, s.peer);
    log::info("Entered room " + quoted(room.name) + ": " + who(s));
    changed(room);
}

void RoomServer::leave(Session& s) {
    if (!s.room) return;
    // The states held for it are this room's: they go now, not into the next room it joins.
    if (s.batch.size() > 0) sendBatch(s);
    // spend, unlike take in mayJoin, has no result to check: leaving counts against the address
    // but is not refused.
    s.budget->joins.spend(1, clockMs());
    Room& room = *s.room;
    log::info("Left room " + quoted(room.name) + ": " + who(s));
    // Removed first, so the leaver gets neither PlayerLeft nor the Destroyed messages. s.actor is
    // cleared only after both have used it.
    std::erase(room.members, s.peer);
    s.room = nullptr;
    s.shown.clear();
    begin(out_, Op::PlayerLeft).writeInt32(s.actor);
    sendToRoom(room, out_, 0);
    if (room.options.cleanupCacheOnLeave) removeObjectsOf(room, s.actor);
    s.actor = 0;
    changed(room);
    if (!room.members.empty()) return;
    // A negative time counts as 0 and closes the room at once; 90000 is cut to 60000 by the
    // default limit. Nobody has to cancel the deadline when a player enters, since the sweep in
    // timers closes a room only if it is still empty.
    std::uint32_t keep = static_cast<std::uint32_t>(std::max(0, room.options.emptyRoomTtlMs));
    if (keep == 0) closeRoom(room);
    else room.emptyUntilMs = clockMs() + std::min(keep, settings_.maxEmptyRoomTtlMs);
}

// The room must be empty, as a session still in it would keep a dangling pointer. The erase comes
// last because it destroys the room the earlier steps read, and callers must not touch it
// afterwards.
void RoomServer::closeRoom(Room& room) {
    log::info("Room closed: " + quoted(room.name));
    changed(room);
    releaseName(room);
    --room.creator->rooms;
    room.creator->lobbyBytes -= room.lobbyBytes;
    rooms_.erase({room.version, room.name});
}

// --- Names ---

bool RoomServer::nicknameAllowed(std::string_view nickname) const {
    return nickname.size() <= settings_.maxNicknameBytes && !utf8::hasControl(nickname) &&
           (!settings_.nicknameAllowed || settings_.nicknameAllowed(nickname));
}

std::string RoomServer::nicknameKey(std::string_view nickname) const {
    return settings_.nicknameKey ? settings_.nicknameKey(nickname) : std::string(nickname);
}

std::string RoomServer::shownIn(const Room& room, const Session& s) const {
    auto taken = [&](const std::string& key) {
        return std::any_of(room.members.begin(), room.members.end(),
                           [&](PeerId peer) { return peer != s.peer && nicknameKey(sessions_.at(peer).shown) == key; });
    };
    if (!taken(nicknameKey(s.nickname))) return s.nickname;
    // A room holds at most 255 players, so one of the first 256 variants is free.
    for (int n = 2; n < 258; ++n) {
        // With the default rules a second Ann is shown as Ann (2) and a third as Ann (3); once Ann
        // (2) leaves, the next Ann gets that name. A game's own variant has to change what
        // nicknameKey returns, or each try would count as taken.
        std::string variant = settings_.nicknameVariant ? settings_.nicknameVariant(s.nickname, n)
                                                        : s.nickname + " (" + std::to_string(n) + ")";
        if (!taken(nicknameKey(variant))) return variant;
    }
    return s.nickname;
}

}  // namespace dl::server
