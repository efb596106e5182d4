#include "online/ConnectionLost.h"

#include "online/RoomSession.h"
#include "platform/engine/World.h"

namespace dl {

void ConnectionLost::awake() {
    session_ = RoomSession::of(world());
    service_ = world().service<net::RoomService>();
    if (service_) {
        service_->addListener(this);
        reached_ = service_->isConnected();
    }
    if (connlost) connlost->setActive(false);
    if (session_ && session_->lost()) Show();
}

void ConnectionLost::onDestroy() {
    if (service_) service_->removeListener(this);
}

void ConnectionLost::onDisconnected(std::string_view) {
    // The session hears of it first (it listens from the start), so it already knows the cause.
    if (session_ ? session_->lost() : reached_) Show();
}

void ConnectionLost::Show() {
    if (!connlost) return missing_.report(*this, "connlost");
    connlost->setActive(true);
}

void ConnectionLost::BackToMenu() { world().loadScene("Menu"); }

}  // namespace dl
