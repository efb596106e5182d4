#pragma once
// A map's circuit, on the map's root: its centre line, the half-width of its lane and its gates,
// the start/finish line first, then the checkpoints in riding order, each as metres along the line.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "ride/CentreLine.h"

namespace dl {

class World;

class Circuit : public Behaviour {
public:
    CentreLine line;
    float lane = 5;
    std::vector<float> gates;

    // How far either side of the centre line a gate reaches: the lane and its banks, berms too.
    float gateReach() const { return lane + 12; }
    // Whether the ground path from `from` to `to` crosses gate `gate` riding the line's way; `at`
    // is how far along the path it does (0..1).
    bool crosses(std::size_t gate, const Vec3& from, const Vec3& to, float& at) const;

    // The scene's circuit; null on a map without one.
    static Circuit* of(World& world);
};

}  // namespace dl
