/*
 * Writes the room service's connected-player count into the label on activation, or "0 ONLINE"
 * with no service; a missing label is reported.
 */
#include "online/usersonline.h"

#include <string>

#include "platform/engine/World.h"
#include "platform/net/RoomService.h"

namespace dl {

void usersonline::awake() {
    if (!txt) return missing_.report(*this, "txt");
    int count = 0;
    if (auto* service = world().service<net::RoomService>()) count = service->statistics().playersConnected;
    txt->text = std::to_string(count) + " ONLINE";
}

}  // namespace dl
