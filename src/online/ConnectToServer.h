#pragma once
// The connection scene's driver: sets the network rates, connects under the selected map's name
// (the matchmaking pool) and loads the lobby once the master server is reached.
#include "platform/engine/Behaviour.h"
#include "platform/net/RoomService.h"

namespace dl {

class ConnectToServer : public Behaviour, public net::RoomListener {
public:
    void awake() override;
    void start() override;
    void onDestroy() override;

    void onConnectedToMaster() override;

private:
    net::RoomService* service_ = nullptr;
};

}  // namespace dl
