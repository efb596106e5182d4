#pragma once
// The lobby's list of live rooms, built once from the first room-list update after the scene is
// entered: open, visible rooms of 2 to 49 players, one entry each under the "Content" object.
// Later updates change nothing until the scene is entered again.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/net/RoomService.h"

namespace dl {

class roomlist : public Behaviour, public net::RoomListener {
public:
    // The entry template: a romm with its Name and Users texts and a button bound to its JoinRoom.
    Template roomEntry;
    std::vector<Ref<Node>> AllRooms;  // slots of skipped rooms stay empty
    bool rfsl = true;

    void awake() override;
    void onDestroy() override;

    void onRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override;
    static bool listed(const net::RoomInfo& room);

private:
    net::RoomService* service_ = nullptr;
    MissingReference missing_;
};

}  // namespace dl
