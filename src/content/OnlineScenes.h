#pragma once
// The online scenes: "Loading" (connects), "Rooms" (the lobby) and "Online" (the online ride),
// and the disconnect every "Menu" starts with.
#include <functional>

namespace dl {

class World;
class Node;

// Registers the three scenes and adds disconectserv to every "Menu" built from now on.
void registerOnlineScenes(World& world);
void buildLoadingScene(World& world);
void buildRoomsScene(World& world);
void buildOnlineScene(World& world);

// What the online ride holds besides the map, the room name and the exit panel: each part is
// called with the scene's root before the scene wakes. The players' vehicles come in this way.
using OnlineScenePart = std::function<void(World&, Node& scene)>;
void addOnlineScenePart(World& world, OnlineScenePart part);

}  // namespace dl
