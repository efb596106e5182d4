// The room server in a fleet: its entry and its rooms' in the shared directory, renewed by a
// heartbeat that also reads every other server's, so the lobby lists the fleet's rooms and the
// statistics count the fleet's players. A join whose room another server holds is answered with
// that server's address. The room's own server alone decides whether a join gets in.
#include <algorithm>

#include "platform/engine/Log.h"
#include "server/RoomServer.h"
#include "server/ServerWire.h"

namespace dl::server {

namespace {
// The subtraction wraps and is read as signed, so the test holds when the 32-bit millisecond clock
// runs over: with when = 4294967290 and now = 5 the difference is 11, reached; swapped, it is -11,
// not reached. The two must lie less than 2^31 ms (about 24 days) apart.
bool reached(std::uint32_t now, std::uint32_t when) { return static_cast<std::int32_t>(now - when) >= 0; }

// Version and name are not compared: takeSnapshot pairs the two entries by that key before it
// asks.
bool sameEntry(const directory::RoomEntry& a, const directory::RoomEntry& b) {
    return a.owner == b.owner && a.players == b.players && a.capacity == b.capacity && a.open == b.open &&
           a.visible == b.visible;
}
}  // namespace

// With no directory configured directory_ stays null, which the other fleet methods take as
// serving alone. error must point to a string, because parseUrl is handed the string itself.
bool RoomServer::startFleet(std::string* error) {
    if (settings_.directory.empty()) return true;
    std::string host;
    std::uint16_t redisPort = 0;
    if (!directory::Directory::parseUrl(settings_.directory, host, redisPort, *error)) {
        *error = "directory " + *error;
        return false;
    }
    publicAddress_ = settings_.publicAddress;
    if (publicAddress_.empty()) {
        // A wildcard address names no machine, and this address is what other servers' clients are
        // sent to.
        if (settings_.host == "0.0.0.0" || settings_.host == "::" || settings_.host.empty()) {
            *error = "a server listening on every interface needs a public address for the fleet";
            return false;
        }
        // port() asks the transport, so start() has to listen before it calls this.
        publicAddress_ = settings_.host + ":" + std::to_string(port());
    }
    directory_ = std::make_unique<directory::Directory>(host, redisPort);
    log::info("Fleet: this server is " + publicAddress_ + " in directory " + settings_.directory +
              (directory_->reachable() ? "" : " (not answering yet: serving alone until it does)"));
    // Due at once, so the server is published and the other servers' rooms are read before start()
    // returns.
    nextHeartbeatMs_ = clockMs();
    fleetTimers(nextHeartbeatMs_);
    return true;
}

// Runs from the destructor. Rooms whose name another server holds are left out, since the
// directory's entry under that name is the other server's.
void RoomServer::stopFleet() {
    if (!directory_) return;
    std::vector<directory::RoomEntry> mine;
    for (const auto& [key, room] : rooms_)
        if (!room->nameHeldElsewhere) mine.push_back(entryOf(*room));
    directory_->withdraw(publicAddress_, mine);
}

// A capacity of 0 is passed on as it stands; remoteCandidates on the reading server puts its own
// limit in its place.
directory::RoomEntry RoomServer::entryOf(const Room& room) const {
    return {room.version,  room.name,         publicAddress_,      static_cast<std::int32_t>(room.members.size()),
            room.capacity, room.options.open, room.options.visible};
}

// The claim carries 0 players and capacity 0; the heartbeat publishes the room's real numbers
// through entryOf.
bool RoomServer::claimName(const std::string& version, const std::string& name, const net::RoomOptions& options) {
    if (!directory_) return true;
    directory::RoomEntry entry{version, name, publicAddress_, 0, 0, options.open, options.visible};
    switch (directory_->claim(entry, settings_.directoryTtlMs)) {
        case directory::Claim::Claimed: return true;
        case directory::Claim::Taken: return false;
        case directory::Claim::Unreachable:
            // Serving goes on without the directory; the heartbeat claims the name once it is back.
            log::warning("Fleet: directory away; room " + quoted(name) + " is claimed here alone for now");
            return true;
    }
    return true;
}

void RoomServer::releaseName(const Room& room) {
    if (directory_ && !room.nameHeldElsewhere) directory_->release(entryOf(room));
}

// The pointer leads into remoteRooms_ and dies when takeSnapshot replaces that map, so use it
// before the next heartbeat. A room found in the map may be as old as the last heartbeat.
const directory::RoomEntry* RoomServer::remoteRoom(const std::string& version, const std::string& name) {
    if (!directory_) return nullptr;
    if (auto it = remoteRooms_.find({version, name}); it != remoteRooms_.end()) return &it->second;
    // Made since the last heartbeat: asked for directly, and taken only from a registered server.
    std::optional<directory::RoomEntry> found = directory_->findRoom(version, name);
    // An entry naming this server counts as no remote room; a redirect would bring the client
    // straight back here.
    if (!found || found->owner == publicAddress_) return nullptr;
    // The owner too may have registered since the last heartbeat, so the directory is asked about
    // it before the room is turned down.
    if (!processes_.count(found->owner)) {
        std::optional<directory::ProcessEntry> owner = directory_->findProcess(found->owner);
        if (!owner) {
            log::warning("Fleet: room " + quoted(name) + " names " + found->owner + ", not a server of the fleet");
            return nullptr;
        }
        processes_[owner->address] = *owner;
    }
    // Kept, so further joins before the next heartbeat need not ask the directory again.
    return &(remoteRooms_[{version, name}] = std::move(*found));
}

std::vector<const directory::RoomEntry*> RoomServer::remoteCandidates(const std::string& version) const {
    std::vector<const directory::RoomEntry*> out;
    // The map is ordered by version, then name, so one version's rooms lie together and the walk
    // ends at the first room of another.
    for (auto it = remoteRooms_.lower_bound({version, ""}); it != remoteRooms_.end() && it->first.first == version;
         ++it) {
        const directory::RoomEntry& room = it->second;
        // Capacity 0 means the room sets no limit of its own. If maxPlayersPerRoom were 16, such a
        // room would be a candidate with 15 players but not with 16.
        std::int32_t capacity = room.capacity == 0 ? settings_.maxPlayersPerRoom : room.capacity;
        if (room.open && room.visible && room.players < capacity) out.push_back(&room);
    }
    return out;
}

// Closed and full rooms stay in, unlike in remoteCandidates: here visibility alone decides.
void RoomServer::appendRemoteRooms(const std::string& version, std::vector<const directory::RoomEntry*>& out) const {
    for (auto it = remoteRooms_.lower_bound({version, ""}); it != remoteRooms_.end() && it->first.first == version;
         ++it)
        if (it->second.visible) out.push_back(&it->second);
}

void RoomServer::redirect(Session& s, const directory::RoomEntry& room) {
    log::info("Sent to " + room.owner + " for room " + quoted(room.name) + ": " + who(s));
    begin(out_, Op::Redirect).writeString(room.owner);
    out_.writeString(room.name);
    send(s.peer, out_);
}

void RoomServer::fleetTimers(std::uint32_t now) {
    if (!directory_ || !reached(now, nextHeartbeatMs_)) return;
    auto began = std::chrono::steady_clock::now();
    // Counted from now, before the directory is asked, so time spent on it does not push the next
    // heartbeat back. The floor of 10 ms keeps a setting of 0 from making every poll a heartbeat.
    nextHeartbeatMs_ = now + std::max<std::uint32_t>(settings_.directoryRefreshMs, 10);
    net::Statistics own;
    for (const auto& [peer, s] : sessions_)
        if (s.welcomed) {
            ++own.playersConnected;
            if (s.room) ++own.playersInRooms;
        }
    std::vector<directory::RoomEntry> mine;
    mine.reserve(rooms_.size());
    // Rooms whose name is held elsewhere are published too; that is how this server learns that a
    // name has come back to it.
    for (const auto& [key, room] : rooms_) mine.push_back(entryOf(*room));
    std::vector<std::string> lost;
    bool up = directory_->publish(
        {publicAddress_, own.playersConnected, own.playersInRooms, static_cast<std::int32_t>(rooms_.size())}, mine,
        settings_.directoryTtlMs, &lost);
    // After a failed publish lost tells nothing, so the flags stay as they were.
    if (up)
        for (auto& [key, room] : rooms_) {
            bool held = std::find(lost.begin(), lost.end(), room->name) == lost.end();
            // Only a change goes further: a room held and not flagged is skipped, while one held
            // but still flagged has its flag cleared and is logged once.
            if (held == !room->nameHeldElsewhere) continue;
            room->nameHeldElsewhere = !held;
            log::warning("Fleet: room " + quoted(room->name) +
                         (held ? " is this server's again in the directory"
                               : " has its name held by another server now; listed here alone until it is free"));
        }
    takeSnapshot(up ? directory_->read() : std::nullopt);
    counters_.directoryMicros += static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count());
}

// Builds the new maps beside the old ones, compares the two, and only then replaces the old. No
// snapshot means empty maps, so every remote room counts as gone.
void RoomServer::takeSnapshot(std::optional<directory::Snapshot> snapshot) {
    // Without the directory the fleet is unknown: each server lists and counts its own.
    std::map<std::string, directory::ProcessEntry, std::less<>> processes;
    std::map<std::pair<std::string, std::string>, directory::RoomEntry> rooms;
    if (snapshot) {
        // Processes come first, because the rooms are checked against them.
        for (directory::ProcessEntry& p : snapshot->processes)
            if (p.address != publicAddress_) processes[p.address] = std::move(p);
        // A room is trusted only as far as its owner is a server of the fleet.
        for (directory::RoomEntry& room : snapshot->rooms)
            if (room.owner != publicAddress_ && processes.count(room.owner))
                rooms[{room.version, room.name}] = std::move(room);
    }
    auto countsOf = [](const auto& map) {
        net::Statistics st;
        for (const auto& [address, p] : map) {
            st.playersConnected += p.players;
            st.playersInRooms += p.playersInRooms;
            st.rooms += p.rooms;
        }
        return st;
    };
    net::Statistics before = countsOf(processes_), after = countsOf(processes);
    if (before.playersConnected != after.playersConnected || before.playersInRooms != after.playersInRooms ||
        before.rooms != after.rooms)
        statisticsDirty_ = true;
    // The pools whose list changes: a room come, gone or changed where the list shows it.
    std::set<std::string> changedPools;
    // This pass finds rooms gone or altered, the next one those newly come. A room hidden both
    // before and after touches no list; one that turns hidden or visible does.
    for (const auto& [key, room] : remoteRooms_) {
        auto it = rooms.find(key);
        if ((it == rooms.end() || !sameEntry(it->second, room)) &&
            (room.visible || (it != rooms.end() && it->second.visible)))
            changedPools.insert(key.first);
    }
    for (const auto& [key, room] : rooms)
        if (!remoteRooms_.count(key) && room.visible) changedPools.insert(key.first);
    for (const std::string& version : changedPools) {
        // A fresh serial makes the pool's version differ from the one its list was built for.
        pools_[version].version = ++roomSerial_;
        listsDue_ = true;
    }
    processes_ = std::move(processes);
    remoteRooms_ = std::move(rooms);
}

}  // namespace dl::server
