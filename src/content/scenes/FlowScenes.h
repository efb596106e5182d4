#pragma once
// The "Menu" scene and the offline ride's pause button and panel.
namespace dl {

class World;
class Node;

// Registers "Menu" and adds the pause UI to every "Game" scene built from now on.
void registerFlowScenes(World& world);
void buildMenuScene(World& world);
// The pause button (top centre) and the pause panel with Resume, Back to track (when the ride has
// a way back), Restart, Menu and Quit.
Node* buildPauseUi(World& world);

}  // namespace dl
