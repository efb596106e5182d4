#pragma once
// The game's one connection to the room service: where it connects (the configured server, or
// the local service started on first use), the disconnect the menu asks for, and the log line a
// lost connection leaves with its cause. A World service, living as long as the World.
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

    void onDisconnected(std::string_view why) override;

private:
    net::RoomService& service_;
    bool leaving_ = false;
};

}  // namespace dl
