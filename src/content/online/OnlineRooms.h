#pragma once
// The room service of a game World: the client, the session that connects it where the settings
// say, and the statistics the settings panel shows. With no server configured it is the local
// service: the first game on this machine to go online serves on the loopback port, in a thread
// of its own, and every other finds the port taken and joins it, so two players on one machine
// meet with no set-up.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "content/common/GameSettings.h"

namespace dl {

class World;
namespace server {
class RoomServer;
}

class LocalRoomHost {
public:
    explicit LocalRoomHost(std::uint16_t port);
    ~LocalRoomHost();
    LocalRoomHost(const LocalRoomHost&) = delete;
    LocalRoomHost& operator=(const LocalRoomHost&) = delete;

    // Starts serving unless it does already or another program holds the port (then that one
    // is the server to join). Tried again on every connect: the other may have gone.
    void ensure();
    bool serving() const { return server_ != nullptr; }
    std::uint16_t port() const { return port_; }

private:
    std::uint16_t port_;
    std::unique_ptr<server::RoomServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void installRoomService(World& world, const RoomsSettings& settings);

}  // namespace dl
