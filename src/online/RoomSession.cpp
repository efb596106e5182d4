#include "online/RoomSession.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

RoomSession::RoomSession(World&, net::RoomService& service) : service_(service) { service_.addListener(this); }

// Both go with their World, the service maybe first; it tells no listener as it goes.
RoomSession::~RoomSession() = default;

RoomSession& RoomSession::install(World& world, net::RoomService& service) {
    return *world.ownService(std::make_unique<RoomSession>(world, service));
}

RoomSession* RoomSession::of(World& world) { return world.service<RoomSession>(); }

bool RoomSession::connect() {
    lost_ = reached_ = false;
    net::RoomSettings s = settings;
    if (beforeConnect) beforeConnect(s);
    return service_.connect(s);
}

void RoomSession::disconnect() {
    leaving_ = true;
    service_.disconnect();
    leaving_ = false;
    lost_ = reached_ = false;
}

void RoomSession::onDisconnected(std::string_view why) {
    // The address and application id stay out of the line: only the cause.
    if (leaving_) log::info("Room service: disconnected");
    else log::warning("Room service: connection lost: " + std::string(why));
    lost_ = !leaving_ && reached_;
    reached_ = false;
}

}  // namespace dl
