#pragma once
// A picture of the whole map from above: a camera looking straight down over the circuit (on a
// map without one, over the start), high enough to take it all in, with the fog cleared.
namespace dl {
class World;
}

namespace dl::app {

// After every scene build from now on (the game's --top-view).
void showFromAbove(World& world, float aspect);

}  // namespace dl::app
