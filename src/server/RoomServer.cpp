#include "server/RoomServer.h"

#include <algorithm>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "server/ServerWire.h"

namespace dl::server {

namespace {
// A peer holding more than this when it is dropped plainly does not read: its queue is thrown
// away at once rather than kept until it times out.
constexpr std::size_t kPoliteDropBytes = 64 * 1024;
// Slots beyond maxPeers, so a connection over a limit still arrives and hears why it is refused.
constexpr std::size_t kRefusalSlots = 64;
}  // namespace

RoomServer::RoomServer(ServerSettings settings)
    : settings_(std::move(settings)),
      templates_(settings_.allowedTemplates.begin(), settings_.allowedTemplates.end()),
      addresses_(settings_),
      epoch_(std::chrono::steady_clock::now()),
      random_(std::random_device{}()),
      batchHoldMs_(std::min<std::uint32_t>(settings_.batchHoldMs, 255)) {}

RoomServer::~RoomServer() { stopFleet(); }

// Milliseconds since construction, wrapping after about 49.7 days. Times are therefore compared by
// subtraction and not by size.
std::uint32_t RoomServer::clockMs() const {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - epoch_).count());
}

bool RoomServer::start(std::string* error) {
    constexpr std::size_t kMostPeers = 4095;  // the library's peer numbers
    net::TransportOptions options;
    options.maxPeers = std::min(kMostPeers, settings_.maxPeers + kRefusalSlots);
    options.maxPeersPerAddress = settings_.maxPeersPerAddress + kRefusalSlots / 8;
    // Twice the message limit, so an oversized message still arrives whole and is refused by us
    // with a word to its sender; anything larger the library throws away unassembled.
    options.maxPacketBytes = settings_.maxMessageBytes * 2;
    options.maxWaitingBytes = std::max<std::size_t>(settings_.maxMessageBytes * 16, 256 * 1024);
    options.timeoutMs = settings_.peerTimeoutMs;
    options.channels = net::kChannelCount;
    if (!transport_.listen(settings_.host, settings_.port, options, error)) return false;
    log::info("Room server listening on " + settings_.host + ":" + std::to_string(port()));
    return startFleet(error);
}

void RoomServer::run(const std::atomic<bool>& stop) {
    while (!stop.load()) poll(5);
}

void RoomServer::poll(std::uint32_t timeoutMs) {
    // One wait, one pass over the socket, the events it brought, and one send of what they
    // caused: each pass over every connection costs in proportion to the server's size.
    constexpr int kMaxEventsPerPass = 20000;
    // While states are held, what arrives waits in the socket for the window to end and goes out
    // with the held ones: one wake a window, not one a state. Nothing waits longer than the hold.
    const bool holding = !batched_.empty() && batchHoldMs_ > 0;
    if (holding && !backlog_) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(timeoutMs)));
    else if (!backlog_) transport_.wait(waitMs(timeoutMs));
    // Once the oldest batch is due every batch goes at the end of this pass, those opened by what
    // this pass reads included, so the next window starts empty.
    const bool windowOver = !batched_.empty() && batchDue(batched_.front().second, clockMs());
    net::TransportEvent e;
    int n = 0;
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
    flushBatches(batchHoldMs_ == 0 || windowOver);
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

// --- Connections ---

void RoomServer::onConnected(PeerId peer) {
    std::uint32_t now = clockMs();
    std::string host = transport_.host(peer);
    AddressBudget& budget = addresses_.of(host, now);
    if (sessions_.size() >= settings_.maxPeers)
        return refuseConnection(peer, host, "the server is full (" + std::to_string(settings_.maxPeers) + ")");
    if (budget.connections >= settings_.maxPeersPerAddress)
        return refuseConnection(peer, host,
                                "too many connections from this address (" +
                                    std::to_string(settings_.maxPeersPerAddress) + ")");
    Session& s = sessions_[peer];
    s.peer = peer;
    s.address = transport_.address(peer);
    s.host = std::move(host);
    s.budget = &budget;
    ++budget.connections;
    s.connectedMs = now;
    s.messages.reset(settings_.messagesPerSecond, settings_.messageBurst, now);
    s.bytes.reset(settings_.bytesPerSecond, settings_.byteBurst, now);
    s.roomCreates.reset(1.0 / std::max(0.001, settings_.roomCreateEverySeconds), settings_.roomCreateBurst, now);
    s.tolerance.reset(1.0 / std::max(0.001, settings_.strikeRecoverySeconds), settings_.strikesToDrop, now);
}

void RoomServer::refuseConnection(PeerId peer, const std::string& host, const std::string& why) {
    ++counters_.refusedConnections;
    AddressBudget& budget = addresses_.of(host, clockMs());
    std::uint32_t now = clockMs();
    // One line a second per address, however fast it knocks.
    if (budget.lastRefusalLogMs == 0 || now - budget.lastRefusalLogMs >= 1000) {
        budget.lastRefusalLogMs = now == 0 ? 1 : now;
        log::warning("Refused connection: " + transport_.address(peer) + ": " + why);
    }
    begin(out_, Op::Refused).writeInt32(static_cast<std::int32_t>(Refusal::TooMany));
    out_.writeUInt8(static_cast<std::uint8_t>(Op::Hello));
    out_.writeUInt32(0);
    out_.writeString(why);
    send(peer, out_, false);
    transport_.disconnect(peer, true);
}

void RoomServer::onDisconnected(PeerId peer) {
    Session* s = session(peer);
    if (!s) return;
    log::info("Left: " + who(*s));
    leave(*s);
    if (s->welcomed) statisticsDirty_ = true;
    forget(*s);
}

void RoomServer::forget(Session& s) {
    --s.budget->connections;
    sessions_.erase(s.peer);
}

bool RoomServer::acceptable(Session& s, std::span<const std::uint8_t> bytes, std::uint32_t now) {
    return s.messages.take(1, now) && s.bytes.take(static_cast<double>(bytes.size()), now);
}

void RoomServer::onReceived(PeerId peer, std::span<const std::uint8_t> bytes) {
    Session* found = session(peer);
    if (!found) return;
    Session& s = *found;
    std::uint32_t now = clockMs();
    if (bytes.size() > settings_.maxMessageBytes) {
        strike(s, Refusal::BadMessage, Op::None, 0, "message of " + std::to_string(bytes.size()) + " bytes");
        return dropOverQueued();
    }
    if (!acceptable(s, bytes, now)) {
        strike(s, Refusal::RateLimited, Op::None, 0, "too many messages");
        return dropOverQueued();
    }
    // The address's share is refused without a strike: its other players may be blameless.
    if (!s.budget->messages.take(1, now) || !s.budget->bytes.take(static_cast<double>(bytes.size()), now)) {
        refuse(s, Refusal::RateLimited, Op::None, 0, "too many messages from this address");
        return;
    }
    net::WireLimits limits;
    limits.maxStringBytes = settings_.maxMessageBytes;
    limits.maxTableEntries = settings_.maxPropertyEntries;
    limits.relayedStates = false;
    Reader r(bytes, limits);
    std::uint8_t op = 0;
    if (!r.readHeader(op)) {
        const char* why = bytes.size() < 2 ? "a message with no header" : "another protocol version";
        // A client of an older version reads its refusal in its own framing (the refusal's layout
        // has not changed); anyone else gets ours.
        std::uint8_t theirs = bytes.size() >= 2 && bytes[0] >= 1 && bytes[0] < net::kProtocolVersion
                                  ? bytes[0]
                                  : net::kProtocolVersion;
        refuse(s, Refusal::WrongProtocol, Op::Hello, 0, why, theirs);
        return dropPeer(s, why);
    }
    if (!s.welcomed && static_cast<Op>(op) != Op::Hello) {
        refuse(s, Refusal::NotAllowed, static_cast<Op>(op), 0, "hello first");
        return dropPeer(s, "spoke before saying hello");
    }
    if (!handle(s, static_cast<Op>(op), r)) {
        if (session(peer))
            strike(s, Refusal::BadMessage, static_cast<Op>(op), 0,
                   r.ok() ? "unexpected message" : net::wireErrorName(r.error()));
    }
    dropOverQueued();
}

// Each handler reads its whole message before it acts; false means malformed.
bool RoomServer::handle(Session& s, Op op, Reader& r) {
    auto done = [&r] { return r.ok() && r.atEnd(); };
    switch (op) {
        case Op::Hello: return !s.welcomed && hello(s, r);
        case Op::JoinLobby:
            if (!done()) return false;
            joinLobby(s);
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
        case Op::SetNickname: return setNickname(s, r);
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
    auto turnAway = [&](Refusal code, const char* why) {
        refuse(s, code, Op::Hello, 0, why);
        dropPeer(s, why);
        return true;
    };
    if (!settings_.appId.empty() && appId != settings_.appId)
        return turnAway(Refusal::WrongApplication, "unknown application");
    if (version.size() > settings_.maxNameBytes || utf8::hasControl(version))
        return turnAway(Refusal::BadMessage, "game version not allowed");
    if (!nicknameAllowed(nickname)) return turnAway(Refusal::BadMessage, "nickname not allowed");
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

bool RoomServer::setNickname(Session& s, Reader& r) {
    std::string name;
    if (!r.readString(name) || !r.atEnd()) return false;
    if (!nicknameAllowed(name)) {
        strike(s, Refusal::BadMessage, Op::SetNickname, 0, "nickname not allowed");
        return true;
    }
    s.nickname = std::move(name);
    if (s.room) {
        s.shown = shownIn(*s.room, s);
        begin(out_, Op::NicknameSet).writeInt32(s.actor);
        out_.writeString(s.shown);
        sendToRoom(*s.room, out_, 0);
    }
    return true;
}

// --- Refusals and drops ---

void RoomServer::refuse(Session& s, Refusal code, Op op, ObjectId id, const std::string& why,
                        std::uint8_t protocolVersion) {
    ++counters_.refused;
    std::uint32_t now = clockMs();
    // A flood would fill the log, and answering each message would echo it back: one line a
    // second per connection shows it, and a rate refusal is told only then.
    bool speak = s.lastStrikeLogMs == 0 || now - s.lastStrikeLogMs >= 1000;
    if (speak) {
        s.lastStrikeLogMs = now == 0 ? 1 : now;
        log::info(std::string("Refused: ") + who(s) + ": " + net::refusalName(code) +
                  (why.empty() ? "" : " (" + why + ")"));
    }
    if (code == Refusal::RateLimited && !speak) return;
    begin(out_, Op::Refused).writeInt32(static_cast<std::int32_t>(code));
    out_.writeUInt8(static_cast<std::uint8_t>(op));
    out_.writeUInt32(id);
    out_.writeString(why);
    if (protocolVersion == net::kProtocolVersion) return send(s.peer, out_);
    std::vector<std::uint8_t> framed(out_.bytes().begin(), out_.bytes().end());
    framed[0] = protocolVersion;
    send(s.peer, framed, false);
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
    PeerId peer = s.peer;
    log::warning("Dropped: " + who(s) + ": " + why);
    leave(s);
    if (s.welcomed) statisticsDirty_ = true;
    transport_.disconnect(peer, transport_.queuedBytes(peer) <= kPoliteDropBytes);
    forget(s);
}

void RoomServer::dropOverQueued() {
    while (!overQueued_.empty()) {
        PeerId peer = overQueued_.back();
        overQueued_.pop_back();
        if (Session* s = session(peer))
            dropPeer(*s, "does not read: " + std::to_string(transport_.queuedBytes(peer) / 1024) + " KiB waiting");
    }
}

}  // namespace dl::server
