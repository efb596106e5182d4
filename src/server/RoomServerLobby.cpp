// The room server's lobby and clocks: room lists, at most one per interval to each lobby player
// and only when its pool's list changed (or it asked by joining the lobby); the application's
// statistics; and the sweeps of silent connections, empty rooms and forgotten addresses.
#include <algorithm>

#include "server/RoomServer.h"
#include "server/ServerWire.h"

namespace dl::server {

namespace {
bool reached(std::uint32_t now, std::uint32_t when) { return static_cast<std::int32_t>(now - when) >= 0; }
}  // namespace

void RoomServer::joinLobby(Session& s) {
    s.inLobby = true;
    s.listWanted = true;
    // Answered at once unless a list went to it within the interval.
    if (offerList(s, clockMs())) listsDue_ = true;
}

void RoomServer::changed(const Room& room) {
    statisticsDirty_ = true;
    if (!room.options.visible) return;  // never listed: the list is the same
    pools_[room.version].version = ++roomSerial_;
    listsDue_ = true;
}

const std::vector<std::uint8_t>& RoomServer::listOf(const std::string& version, Pool& pool) {
    if (pool.builtVersion == pool.version) return pool.list;
    begin(out_, Op::RoomList);
    std::vector<const Room*> listed;
    for (auto it = rooms_.lower_bound({version, ""}); it != rooms_.end() && it->first.first == version; ++it)
        if (it->second->options.visible && listed.size() < settings_.maxListedRooms) listed.push_back(it->second.get());
    // The fleet's other servers' rooms follow this one's; they list no custom properties.
    std::vector<const directory::RoomEntry*> remote;
    appendRemoteRooms(version, remote);
    remote.resize(std::min(remote.size(), settings_.maxListedRooms - listed.size()));
    out_.writeInt32(static_cast<std::int32_t>(listed.size() + remote.size()));
    for (const Room* room : listed) net::writeRoomInfo(out_, infoOf(*room));
    for (const directory::RoomEntry* room : remote)
        net::writeRoomInfo(out_, {room->name, room->players, room->capacity, room->open, room->visible, {}});
    pool.list.assign(out_.bytes().begin(), out_.bytes().end());
    pool.builtVersion = pool.version;
    pool.empty = listed.empty() && remote.empty();
    return pool.list;
}

bool RoomServer::offerList(Session& s, std::uint32_t now) {
    Pool& pool = pools_[s.version];
    const std::vector<std::uint8_t>& list = listOf(s.version, pool);
    // An empty list is the same list whichever change emptied it.
    const std::uint64_t version = pool.empty ? 0 : pool.version;
    if (!s.listWanted && s.listVersion == version) return false;
    if (s.nextListMs != 0 && !reached(now, s.nextListMs)) return true;
    send(s.peer, list, false);
    s.listVersion = version;
    s.listWanted = false;
    s.nextListMs = std::max<std::uint32_t>(now + settings_.roomListIntervalMs, 1);
    return false;
}

void RoomServer::sendRoomLists(std::uint32_t now) {
    if (!listsDue_) return;
    listsDue_ = false;
    for (auto& [peer, s] : sessions_)
        if (s.inLobby && offerList(s, now)) listsDue_ = true;
}

net::Statistics RoomServer::statistics() const {
    net::Statistics st;
    for (const auto& [peer, s] : sessions_) {
        if (!s.welcomed) continue;
        ++st.playersConnected;
        if (s.room) ++st.playersInRooms;
    }
    st.rooms = static_cast<std::int32_t>(rooms_.size());
    // The fleet's: the other servers' counts as their last heartbeat gave them.
    for (const auto& [address, p] : processes_) {
        st.playersConnected += p.players;
        st.playersInRooms += p.playersInRooms;
        st.rooms += p.rooms;
    }
    st.playersOnMaster = st.playersConnected - st.playersInRooms;
    return st;
}

void RoomServer::timers() {
    std::uint32_t now = clockMs();
    // Silent connections, empty rooms past their time and addresses gone, a few times a second.
    if (reached(now, nextSweepMs_)) {
        nextSweepMs_ = now + std::min<std::uint32_t>(settings_.helloTimeoutMs / 4 + 1, 100);
        std::vector<PeerId> silent;
        for (const auto& [peer, s] : sessions_)
            if (!s.welcomed && now - s.connectedMs >= settings_.helloTimeoutMs) silent.push_back(peer);
        for (PeerId peer : silent) {
            refuse(sessions_.at(peer), net::Refusal::NotAllowed, Op::Hello, 0, "no hello in time");
            dropPeer(sessions_.at(peer), "no hello in time");
        }
        std::vector<Room*> expired;
        for (auto& [key, room] : rooms_)
            if (room->members.empty() && reached(now, room->emptyUntilMs)) expired.push_back(room.get());
        for (Room* room : expired) closeRoom(*room);
        addresses_.sweep(now);
        // A pool with no room, here or in the fleet, lists nothing, which a missing pool lists too.
        std::erase_if(pools_, [this](const auto& entry) {
            auto it = rooms_.lower_bound({entry.first, ""});
            auto remote = remoteRooms_.lower_bound({entry.first, ""});
            return (it == rooms_.end() || it->first.first != entry.first) &&
                   (remote == remoteRooms_.end() || remote->first.first != entry.first);
        });
    }
    fleetTimers(now);
    if (reached(now, nextListCheckMs_)) {
        nextListCheckMs_ = now + std::clamp<std::uint32_t>(settings_.roomListIntervalMs / 5, 1, 50);
        sendRoomLists(now);
    }
    if (statisticsDirty_ && reached(now, nextStatisticsMs_)) {
        nextStatisticsMs_ = now + settings_.statisticsIntervalMs;
        statisticsDirty_ = false;
        begin(out_, Op::Statistics);
        net::writeStatistics(out_, statistics());
        for (auto& [peer, s] : sessions_)
            if (s.welcomed) send(peer, out_);
    }
    dropOverQueued();
}

}  // namespace dl::server
