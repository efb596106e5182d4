#pragma once
// Sets up a World for the game: physics, the UI with its key and pad table, the vehicle hooks,
// the scenes. The game, the headless runner and tests all start from here.
namespace dl {

class World;

void setupGameWorld(World& world);
// The offline ride scene: the chosen vehicle (oflinebikes) and map (seloflinemap), camera, sun.
void buildGameScene(World& world);

}  // namespace dl
