#pragma once
// The player counts a room service reports about itself. A service that has them installs a
// source as a World service; without one every count reads 0.
namespace dl {

struct RoomCounts {
    int playersConnected = 0;
    int playersOnMaster = 0;  // connected but in no room
    int playersInRooms = 0;
    int rooms = 0;
};

class RoomStatistics {
public:
    virtual ~RoomStatistics() = default;
    // As the source last learned them: asking sends nothing and never waits.
    virtual RoomCounts counts() const = 0;
};

}  // namespace dl
