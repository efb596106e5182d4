#pragma once
// The game's one connection to the room service: where it connects (the configured server, or
// the local service started on first use), the disconnect the menu asks for, and the log line a
// lost connection leaves with its cause. It remembers that a connection was lost (not ended by
// the game) until the next connect or the menu's disconnect, so every online scene, one that
// starts after the loss too, can say so. A World service, living as long as the World.
#include <functional>

#include "platform/net/RoomService.h"

namespace dl {

class World;

class RoomSession : public net::RoomListener {
public:
    net::RoomSettings settings;
    // Runs before each connect; the local service starts its server here.
    std::function<void(net::RoomSettings&)> beforeConnect;

    RoomSession(World& world, net::RoomService& service);
    ~RoomSession() override;
    static RoomSession& install(World& world, net::RoomService& service);
    static RoomSession* of(World& world);

    bool connect();
    void disconnect();
    net::RoomService& service() const { return service_; }
    // A connection that had reached the master server ended without the game asking.
    bool lost() const { return lost_; }

    void onConnectedToMaster() override { reached_ = true; }
    void onDisconnected(std::string_view why) override;

private:
    net::RoomService& service_;
    bool leaving_ = false;
    bool reached_ = false;
    bool lost_ = false;
};

}  // namespace dl
