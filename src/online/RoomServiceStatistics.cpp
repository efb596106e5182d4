/*
 * Gives the World an adapter that copies four counts from the room service on each call. It holds
 * a reference, so the service must outlive its use.
 */
#include "online/RoomServiceStatistics.h"

#include <memory>

#include "platform/engine/World.h"

namespace dl {

void RoomServiceStatistics::install(World& world, const net::RoomService& service) {
    world.ownService<RoomStatistics>(std::make_unique<RoomServiceStatistics>(service));
}

RoomCounts RoomServiceStatistics::counts() const {
    const net::Statistics& s = service_.statistics();
    return {s.playersConnected, s.playersOnMaster, s.playersInRooms, s.rooms};
}

}  // namespace dl
