/*
 * Supplies the base service's shared parts: state names, the local player's property merge, level
 * loading and the listener list. Callbacks may add or remove listeners while notify() walks the
 * list by index.
 */
#include "platform/net/RoomService.h"

#include <algorithm>

namespace dl::net {

const char* connectionStateName(ConnectionState s) {
    switch (s) {
        case ConnectionState::Disconnected: return "disconnected";
        case ConnectionState::Connecting: return "connecting";
        case ConnectionState::OnMaster: return "on the master server";
        case ConnectionState::JoiningRoom: return "joining a room";
        case ConnectionState::InRoom: return "in a room";
        case ConnectionState::LeavingRoom: return "leaving a room";
    }
    return "?";
}

void RoomService::setLocalProperties(const PropertyTable& values) {
    for (const auto& [key, value] : values) local_.properties.insert_or_assign(key, value);
}

void RoomService::loadLevel(const std::string& scene) {
    // Paused before the loader runs, because a loader that cannot load the scene may resume the
    // queue itself.
    setMessageQueuePaused(true);
    if (levelLoader_) levelLoader_(scene);
}

bool RoomService::isMine(ObjectId id) const {
    const NetObject* o = object(id);
    return o && o->isMine;
}

void RoomService::addListener(RoomListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void RoomService::removeListener(RoomListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // Erasing during a notify() would shift later entries under its index and skip one, so the
    // slot is nulled and the outermost notify() sweeps it out.
    if (notifying_ > 0) *it = nullptr;
    else listeners_.erase(it);
}

}  // namespace dl::net
