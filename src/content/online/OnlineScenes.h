#pragma once
// The online scenes: "Loading" (connects), "Rooms" (the lobby) and "Online" (the online ride),
// and the disconnect every "Menu" starts with.
namespace dl {

class World;

// Registers the three scenes and adds disconectserv to every "Menu" built from now on.
void registerOnlineScenes(World& world);
void buildLoadingScene(World& world);
void buildRoomsScene(World& world);
void buildOnlineScene(World& world);

}  // namespace dl
