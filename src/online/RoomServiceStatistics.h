#pragma once
// The statistics panel's four counts, read from the room service's application statistics as
// the client last received them.
#include "platform/engine/RoomStatistics.h"
#include "platform/net/RoomService.h"

namespace dl {

class World;

class RoomServiceStatistics : public RoomStatistics {
public:
    explicit RoomServiceStatistics(const net::RoomService& service) : service_(service) {}
    static void install(World& world, const net::RoomService& service);
    RoomCounts counts() const override;

private:
    const net::RoomService& service_;
};

}  // namespace dl
