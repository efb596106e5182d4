#pragma once
// Every online scene's word that the connection to the room service was lost: a panel, hidden
// until the connection that had reached the master server ends without the game asking, there
// and then or before the scene started. Its button leads back to "Menu", where the client is
// disconnected for good and Play connects afresh; the profile is untouched.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/net/RoomService.h"

namespace dl {

class RoomSession;

class ConnectionLost : public Behaviour, public net::RoomListener {
public:
    Ref<Node> connlost;

    void awake() override;
    void onDestroy() override;
    void onConnectedToMaster() override { reached_ = true; }
    void onDisconnected(std::string_view why) override;

    void Show();
    void BackToMenu();

private:
    net::RoomService* service_ = nullptr;
    RoomSession* session_ = nullptr;
    // Without a session (a bare service): whether this scene saw the connection up.
    bool reached_ = false;
    MissingReference missing_;
};

}  // namespace dl
