#pragma once
// Sets up a World for the game: physics, the UI with its key and pad table, the vehicle hooks,
// the advertising service, the scenes. The game, the headless runner and tests all start from here.
namespace dl {

class World;
struct GameSettings;

// With the settings of content/settings.json, or those given.
void setupGameWorld(World& world);
void setupGameWorld(World& world, const GameSettings& settings);
// The offline ride scene: the chosen vehicle (oflinebikes) and map (seloflinemap), camera, sun,
// the laps and the way back.
void buildGameScene(World& world);

}  // namespace dl
