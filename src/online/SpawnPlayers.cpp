#include "online/SpawnPlayers.h"

#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "profile/ProfileKeys.h"

namespace dl {

void SpawnPlayers::awake() {
    // Drawn before the kind is looked at, so the random source moves the same for every kind.
    const float x = world().random().range(-kHalfWidth, kHalfWidth);
    const float z = world().random().range(-kHalfDepth, kHalfDepth);
    const std::string kind = profile::keys::numbie.get(world().profile());
    const Template* t = templateFor(kind);
    // A caption the game does not know: the player is in the room without a vehicle.
    if (!t) return;
    if (auto* service = world().service<net::RoomService>()) service->instantiate(t->name, {x, 0, z}, identityQuat());
}

}  // namespace dl
