#pragma once
// One entry of the lobby's room list: its button joins the room named by its text.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class romm : public Behaviour {
public:
    Ref<Text> Name;
    Ref<Text> Users;

    void JoinRoom();

private:
    MissingReference missing_;
};

}  // namespace dl
