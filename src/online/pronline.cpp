/*
 * Compares the service's player count with the last one written and touches the text only on a
 * change; with no room service the count is 0.
 */
#include "online/pronline.h"

#include <string>

#include "platform/engine/World.h"
#include "platform/net/RoomService.h"

namespace dl {

void pronline::physicsStep() {
    if (!txtpr) return;
    const auto* service = world().service<net::RoomService>();
    const long count = service ? static_cast<long>(service->players().size()) : 0;
    if (count == shown_) return;
    shown_ = count;
    txtpr->text = "Players: " + std::to_string(count);
}

}  // namespace dl
