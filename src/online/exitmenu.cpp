#include "online/exitmenu.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"

namespace dl {

void exitmenu::activeexit() {
    if (!exitmen) return missing_.report(*this, "exitmen");
    exitmen->setActive(true);
}

void exitmenu::closeexit() {
    if (!exitmen) return missing_.report(*this, "exitmen");
    exitmen->setActive(false);
}

void exitmenu::leeaverom() {
    // Refused when the room is gone already (a lost connection); the way back stays open.
    if (auto* service = world().service<net::RoomService>()) service->leaveRoom();
    world().loadScene("Menu");
}

void exitmenu::QuitGame() {
    log::info("Quitting game...");
    world().quit();
}

}  // namespace dl
