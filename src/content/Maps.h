#pragma once
// Offline maps, each with its start at the origin facing +z, and the flat practice ground.
#include <memory>

#include "platform/engine/Node.h"

namespace dl {

class World;

// A large flat static ground whose top is at height 0.
std::unique_ptr<Node> buildFlatGround(World& world);
// Map 5: a dirt track loop with bumps, a kicker ramp, a tabletop and two flat turns inside a berm.
std::unique_ptr<Node> buildTrack1(World& world);
// The map template of a map number; empty for a number with no map.
Template mapTemplate(int number);

}  // namespace dl
