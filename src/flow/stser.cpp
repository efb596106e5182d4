/*
 * Takes one snapshot of the room counts per enabling and formats it into txt; the figures then
 * stand still until the panel is enabled again.
 */
#include "flow/stser.h"

#include <string>

#include "platform/engine/RoomStatistics.h"
#include "platform/engine/World.h"

namespace dl {

void stser::onEnable() {
    if (!txt) return missing_.report(*this, "txt");
    RoomCounts c;
    // With no statistics service, the default-constructed counts are printed instead.
    if (auto* stats = world().service<RoomStatistics>()) c = stats->counts();
    txt->text = "CONNECTED PLAYERS:\n" + std::to_string(c.playersConnected) + "\n\nPLAYERS OUT OF ROOMS:\n" +
                std::to_string(c.playersOnMaster) + "\n\nPLAYERS IN ROOMS:\n" + std::to_string(c.playersInRooms) +
                "\n\nLIVE ROOMS:\n" + std::to_string(c.rooms);
}

}  // namespace dl
