/*
 * Prefers RoomSession, whose leaving flag marks the disconnect as intended for the log; otherwise
 * calls the service directly.
 */
#include "online/disconectserv.h"

#include "online/RoomSession.h"
#include "platform/engine/World.h"

namespace dl {

void disconectserv::awake() {
    if (auto* session = RoomSession::of(world())) session->disconnect();
    else if (auto* service = world().service<net::RoomService>()) service->disconnect();
}

}  // namespace dl
