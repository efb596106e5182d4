// The room client's connection: connecting, the hello, the traffic service() moves, losing the
// link, and following the fleet's redirect to the server that holds a room.
#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/net/RoomClient.h"

namespace dl::net {

namespace {
constexpr std::size_t kMaxEventsPerService = 4096;
// Held traffic beyond this is thrown away rather than growing without end while a scene loads.
constexpr std::size_t kMaxHeldMessages = 20000;
}  // namespace

// --- Connection ---

bool RoomClient::connect(const RoomSettings& settings) {
    if (state_ != ConnectionState::Disconnected) return false;
    std::string host;
    std::uint16_t port = 0;
    if (!splitHostPort(settings.serverAddress, host, port)) {
        log::error("Room service: server address \"" + settings.serverAddress + "\" is not host:port");
        return false;
    }
    TransportOptions options;
    options.maxPacketBytes = kMaxServerMessageBytes;
    options.timeoutMs = settings.timeoutMs;
    std::string error;
    if (!transport_.open(options, &error) || (server_ = transport_.connect(host, port, &error)) == 0) {
        log::error("Room service: " + error);
        transport_.close();
        return false;
    }
    settings_ = settings;
    state_ = ConnectionState::Connecting;
    lastRefusal_.clear();
    return true;
}

void RoomClient::disconnect() {
    if (state_ == ConnectionState::Disconnected) return;
    sendQueued();
    transport_.disconnect(server_, false);
    transport_.flush();
    transport_.close();
    lost("disconnected by the game");
}

void RoomClient::vanish() {
    if (state_ == ConnectionState::Disconnected) return;
    transport_.close();
    lost("vanished");
}

void RoomClient::lost(std::string_view why) {
    state_ = ConnectionState::Disconnected;
    server_ = 0;
    helloSent_ = false;
    queued_ = 0;
    held_.clear();
    inLobby_ = false;
    pending_ = Pending::None;
    redirectRoom_.clear();
    redirected_ = false;
    clockKnown_ = false;
    // Whatever it was doing (riding, leaving, joining): nothing of the room outlives the link.
    leftRoom();
    roomList_.clear();
    std::string reason = lastRefusal_.empty() ? std::string(why) : lastRefusal_;
    notify([&](RoomListener& l) { l.onDisconnected(reason); });
}

void RoomClient::service() {
    if (state_ == ConnectionState::Disconnected) return;
    const std::uint32_t started = nowMs();
    if (started - lastServiceMs_ > settings_.timeoutMs / 2) listeningSinceMs_ = started;
    lastServiceMs_ = started;
    TransportEvent e;
    for (std::size_t n = 0; n < kMaxEventsPerService && transport_.poll(e, 0); ++n) {
        switch (e.kind) {
            case TransportEvent::Kind::Connected: {
                Writer hello(static_cast<std::uint8_t>(Op::Hello));
                hello.writeString(settings_.appId);
                hello.writeString(gameVersion_);
                hello.writeString(settings_.region);
                hello.writeString(local_.nickname);
                hello.writeTable(local_.properties);
                transport_.send(server_, kReliableChannel, hello.bytes(), true);
                helloSent_ = true;
                break;
            }
            case TransportEvent::Kind::Received:
                if (queuePaused_) {
                    if (held_.size() < kMaxHeldMessages) held_.emplace_back(e.data.begin(), e.data.end());
                } else {
                    onReceived(e.data);
                }
                break;
            case TransportEvent::Kind::Disconnected:
                transport_.close();
                lost("connection lost");
                return;
            case TransportEvent::Kind::None: break;
        }
        if (state_ == ConnectionState::Disconnected) return;
    }
    // The library notices a dead server only when a resend comes due, which backs off to well
    // past the timeout; silence (its pings go unanswered) while this client listened says so in time.
    if (state_ != ConnectionState::Connecting && redirectRoom_.empty() &&
        transport_.silentMs(server_) > settings_.timeoutMs && nowMs() - listeningSinceMs_ > settings_.timeoutMs) {
        transport_.close();
        lost("the server has not answered for " + std::to_string(settings_.timeoutMs) + " ms");
        return;
    }
    std::uint32_t now = nowMs();
    if (state_ == ConnectionState::InRoom && static_cast<std::int32_t>(now - nextWriteMs_) >= 0) {
        nextWriteMs_ = now + writeIntervalMs_;
        writeStreams();
    }
    if (static_cast<std::int32_t>(now - nextSendMs_) >= 0) {
        nextSendMs_ = now + sendIntervalMs_;
        sendQueued();
    }
}

// The room is on another server of the fleet: the join goes on there, unseen by the game, which
// still waits for its join's answer. One redirect a join, so two servers that disagree cannot
// bounce a client between them.
void RoomClient::follow(const std::string& address, const std::string& room) {
    if (state_ != ConnectionState::JoiningRoom || pending_ == Pending::Create || !redirectRoom_.empty()) return;
    std::string host;
    std::uint16_t port = 0;
    if (redirected_ || room.empty() || !splitHostPort(address, host, port) ||
        (settings_.redirectAllowed && !settings_.redirectAllowed(host))) {
        log::warning("Room service: a redirect to \"" + address + "\" was not followed");
        Op op = pending_ == Pending::Random ? Op::JoinRandom : Op::JoinRoom;
        return refused(Refusal::NoSuchRoom, op, 0, room);
    }
    // What was queued for the old server goes with it: the hello carries nickname and properties.
    queued_ = 0;
    held_.clear();
    transport_.disconnect(server_, false);
    transport_.flush();
    transport_.close();
    TransportOptions options;
    options.maxPacketBytes = kMaxServerMessageBytes;
    options.timeoutMs = settings_.timeoutMs;
    std::string error;
    server_ = 0;
    helloSent_ = false;
    clockKnown_ = false;
    if (!transport_.open(options, &error) || (server_ = transport_.connect(host, port, &error)) == 0) {
        log::error("Room service: " + error);
        transport_.close();
        return lost("the server holding the room cannot be reached");
    }
    redirectRoom_ = room;
    redirected_ = true;
}

void RoomClient::arrived(std::uint32_t serverMs) {
    noteServerTime(serverMs);
    // Back in the lobby there too, should the join be refused; then the join itself, at once.
    if (inLobby_) queueRequest(Op::JoinLobby);
    queueRequest(Op::JoinRoom, redirectRoom_);
    redirectRoom_.clear();
    sendQueued();
}

}  // namespace dl::net
