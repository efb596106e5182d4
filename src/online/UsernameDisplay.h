#pragma once
// The label over a vehicle copy: its owner's nickname, whose colour tags render as colour. The
// local player's own copy hides its label; a Billboard on the label turns it to the camera.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class NetIdentity;

class UsernameDisplay : public Behaviour {
public:
    NetIdentity* playerPV = nullptr;  // the copy it labels; its own hierarchy's when not set
    Ref<Text> text;

    void start() override;
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }
};

}  // namespace dl
