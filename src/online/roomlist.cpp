/*
 * Joins the lobby on activation and turns a room-list update into entries. The flag rfsl is the
 * latch: awake sets it and a finished build clears it. An update that finds no container or
 * template leaves it set, so the next update tries again.
 */
#include "online/roomlist.h"

#include <string>

#include "online/romm.h"
#include "platform/engine/World.h"

namespace dl {

void roomlist::awake() {
    rfsl = true;
    service_ = world().service<net::RoomService>();
    if (!service_) return;
    // Listening starts before joining, so an update brought by the join finds the listener in
    // place.
    service_->addListener(this);
    service_->joinLobby();
}

void roomlist::onDestroy() {
    if (service_) service_->removeListener(this);
}

bool roomlist::listed(const net::RoomInfo& room) {
    return room.open && room.visible && room.playerCount >= 2 && room.playerCount <= 49;
}

void roomlist::onRoomListUpdate(const std::vector<net::RoomInfo>& rooms) {
    if (!rfsl) return;
    Node* content = world().find("Content");
    if (!missing_.check(content != nullptr, *this, "no \"Content\" object for the room entries")) return;
    if (!missing_.check(static_cast<bool>(roomEntry), *this, "roomEntry is not set")) return;
    for (Ref<Node>& old : AllRooms)
        if (old) world().destroy(old.get());
    // Slots keep the update's indices: if the second of three rooms is skipped, slots 0 and 2 are
    // filled and slot 1 is empty.
    AllRooms.assign(rooms.size(), Ref<Node>());
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const net::RoomInfo& room = rooms[i];
        if (!listed(room)) continue;
        Node* entry = world().instantiate(roomEntry, {0, 0, 0}, Quat{1, 0, 0, 0}, content);
        if (!entry) continue;
        // Scripts tap an entry by the room's name, as the player picks it by its text.
        entry->setName(room.name);
        if (auto* r = entry->getComponentInChildren<romm>(true)) {
            if (r->Name) r->Name->text = room.name;
            if (r->Users) r->Users->text = std::to_string(room.playerCount);
        }
        AllRooms[i] = entry;
    }
    rfsl = false;
}

}  // namespace dl
