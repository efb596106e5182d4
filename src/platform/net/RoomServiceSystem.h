#pragma once
// Puts a room service into a World: pumped once per frame before the behaviours tick, so its
// callbacks arrive on the main thread at one fixed point. Its level loading loads the World's
// scene and lets the held room traffic go once that scene stands.
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/net/RoomService.h"

namespace dl::net {

class RoomServiceSystem final : public WorldSystem {
public:
    // Installs the service (the null one when none is given) and returns it; found afterwards
    // with world.service<RoomService>().
    static RoomService& install(World& world, std::unique_ptr<RoomService> service = nullptr);

    explicit RoomServiceSystem(World& world, RoomService& service);
    void input(World& world) override;
    void endFrame(World& world) override;

private:
    RoomService& service_;
    std::string loading_;  // the scene a level load waits for
};

}  // namespace dl::net
