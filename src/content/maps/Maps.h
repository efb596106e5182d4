#pragma once
// The flat practice ground; the maps themselves are data, built through the map catalogue.
#include <memory>

#include "content/maps/MapCatalogue.h"
#include "platform/engine/Node.h"

namespace dl {

class World;

// A large flat static ground whose top is at height 0, walled in a kilometre out each way.
std::unique_ptr<Node> buildFlatGround(World& world);

}  // namespace dl
