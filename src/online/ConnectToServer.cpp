#include "online/ConnectToServer.h"

#include "online/RoomSession.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void ConnectToServer::awake() {
    service_ = world().service<net::RoomService>();
    if (!service_) {
        log::error(describe() + ": the world has no room service");
        return;
    }
    service_->setStreamWriteRate(5);
    service_->setSendRate(10);
    service_->addListener(this);
}

void ConnectToServer::start() {
    if (!service_) return;
    // Refused unless disconnected; then the failure panel tells the player after 5 s.
    if (auto* session = RoomSession::of(world())) session->connect();
    else service_->connect(net::RoomSettings{});
    // Still in time: the version travels with the hello, once the server has answered.
    service_->setGameVersion(profile::keys::onlinemap.get(world().profile()));
}

void ConnectToServer::onDestroy() {
    if (service_) service_->removeListener(this);
}

void ConnectToServer::onConnectedToMaster() { world().loadScene("Rooms"); }

}  // namespace dl
