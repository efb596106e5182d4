/*
 * Ties a room service to a World's frame. input() pumps the service; a level load records the
 * awaited scene in loading_, and endFrame() resumes the message queue once that scene is current.
 */
#include "platform/net/RoomServiceSystem.h"

#include "platform/engine/Log.h"

namespace dl::net {

RoomService& RoomServiceSystem::install(World& world, std::unique_ptr<RoomService> service) {
    if (!service) service = std::make_unique<NullRoomService>();
    RoomService& s = *world.ownService<RoomService>(std::move(service));
    // The system keeps a reference to the service, so the World takes ownership of the service
    // first.
    world.addSystem(world.ownService(std::make_unique<RoomServiceSystem>(world, s)));
    return s;
}

RoomServiceSystem::RoomServiceSystem(World& world, RoomService& service) : service_(service) {
    service_.setLevelLoader([this, &world](const std::string& scene) {
        if (!world.hasScene(scene)) {
            // Held traffic must not wait for a scene that will never come.
            log::error("Room service: level load of unknown scene '" + scene + "'");
            service_.setMessageQueuePaused(false);
            return;
        }
        loading_ = scene;
        world.loadScene(scene);
    });
}

void RoomServiceSystem::input(World&) { service_.service(); }

void RoomServiceSystem::endFrame(World& world) {
    // A newer load overwrites loading_, so the latest requested scene is the one that releases
    // held traffic.
    if (loading_.empty() || world.sceneName() != loading_) return;
    loading_.clear();
    service_.setMessageQueuePaused(false);
}

}  // namespace dl::net
