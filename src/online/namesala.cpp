/*
 * Copies the room's name into the label once, at activation; without a service the label is
 * emptied.
 */
#include "online/namesala.h"

#include "platform/engine/World.h"
#include "platform/net/RoomService.h"

namespace dl {

void namesala::awake() {
    if (!romnam) return missing_.report(*this, "romnam");
    auto* service = world().service<net::RoomService>();
    romnam->text = service ? service->room().name : std::string();
}

}  // namespace dl
