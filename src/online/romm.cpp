/*
 * Looks the lobby object up by name on each press and hands it the entry's text as the room name;
 * a missing text or lobby is reported and nothing is joined.
 */
#include "online/romm.h"

#include "online/CreateAndJoinRooms.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {

void romm::JoinRoom() {
    if (!Name) return missing_.report(*this, "Name");
    Node* lobby = world().find("CreateAndJoinRooms");
    auto* c = lobby ? lobby->getComponent<CreateAndJoinRooms>() : nullptr;
    if (!missing_.check(c != nullptr, *this, "no CreateAndJoinRooms object in the scene")) return;
    c->JoinRoomInList(Name->text);
}

}  // namespace dl
