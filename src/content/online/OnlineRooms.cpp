/*
 * Installs the room client, its session and its statistics in a World, and picks the server
 * address: the configured one, or loopback. In the loopback case the session calls
 * LocalRoomHost::ensure() before connecting, which starts a server on its own thread or leaves the
 * port to whoever holds it.
 */
#include "content/online/OnlineRooms.h"

#include <string>

#include "content/online/GameRoomRules.h"
#include "online/RoomServiceStatistics.h"
#include "online/RoomSession.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/RoomClient.h"
#include "platform/net/RoomServiceSystem.h"
#include "server/RoomServer.h"

namespace dl {

namespace {
// The server a game starts for itself: on loopback only, with the game's rules.
server::ServerSettings localServerSettings(std::uint16_t port) {
    server::ServerSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    applyGameRoomRules(s);
    return s;
}
}  // namespace

LocalRoomHost::LocalRoomHost(std::uint16_t port) : port_(port) {}

LocalRoomHost::~LocalRoomHost() {
    // Set before the join, as the thread's run() is given this flag to end by.
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

void LocalRoomHost::ensure() {
    if (server_) return;
    // Held locally until it has started, so a failed start leaves `server_` empty and the next
    // connect tries again.
    auto server = std::make_unique<server::RoomServer>(localServerSettings(port_));
    std::string error;
    if (!server->start(&error)) {
        log::info("Room service: joining the local server already on 127.0.0.1:" + std::to_string(port_));
        return;
    }
    server_ = std::move(server);
    // From here on only the thread touches the server.
    thread_ = std::thread([this] { server_->run(stop_); });
}

void installRoomService(World& world, const RoomsSettings& settings) {
    // A second call changes nothing, even with other settings.
    if (world.service<RoomSession>()) return;
    net::RoomService& service = net::RoomServiceSystem::install(world, std::make_unique<net::RoomClient>());
    RoomSession& session = RoomSession::install(world, service);
    session.settings.appId = settings.appId;
    session.settings.region = settings.region;
    RoomServiceStatistics::install(world, service);
    if (!settings.server.empty()) {
        session.settings.serverAddress = settings.server;
        return;
    }
    session.settings.serverAddress = "127.0.0.1:" + std::to_string(settings.localPort);
    // The World owns the host; the hook below keeps only a plain pointer to it.
    LocalRoomHost* host = world.ownService(std::make_unique<LocalRoomHost>(settings.localPort));
    session.beforeConnect = [host](net::RoomSettings&) { host->ensure(); };
}

}  // namespace dl
