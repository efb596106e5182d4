#pragma once
// The lobby: create a room (name, private or public, capacity), join one by name, at random or
// from the list. Joining any room loads "Online" through the service's level loading, which holds
// the room's traffic back until the scene stands.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/net/RoomService.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl {

class CreateAndJoinRooms : public Behaviour, public net::RoomListener {
public:
    Ref<InputField> maxinput;
    Ref<InputField> joinInput;
    Ref<Toggle> privrom;

    void awake() override;
    void onDestroy() override;

    void Create();
    void CreateCustomRoom();
    void JoinRoom();
    void JoinRandom();
    void JoinRoomInList(const std::string& RoomName);

    void onJoinedRoom() override;

    // The options a room is created with for this capacity text; false when the text is not a
    // decimal integer. The capacity less one, wrapped into 8 bits: "50" takes 49, "0" 255.
    static bool roomOptions(const std::string& capacity, bool isPrivate, net::RoomOptions& out);

private:
    net::RoomService* service_ = nullptr;
    MissingReference missing_;
};

}  // namespace dl
