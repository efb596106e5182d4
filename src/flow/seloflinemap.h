#pragma once
// Builds the stored map ("mapacode" 1-9) when the offline ride starts.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"

namespace dl {

class World;

class seloflinemap : public Behaviour {
public:
    Template mapaisla, mapacity, mapapuer, mapahigh, track1, track2, track3, track4, track5;

    void awake() override;
};

// A copy of a map template at the pose its builder gives it; null when it builds nothing.
Node* placeMap(World& world, const Template& map);

}  // namespace dl
