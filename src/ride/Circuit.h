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
    // A piece laid on the lane, from the foot of its first face to the end of its last, in metres
    // along the line: a run of whoops, or a jump (kicker, table, double, step-up, any other shape).
    struct Piece {
        enum Kind { Whoops, Jump } kind = Jump;
        float from = 0, to = 0;
        float height = 0;  // its highest point over the lane
        // Where its take-off's lip lies and how high; and, over a gap to a landing (a double, a
        // step-up), how far on the landing's crest lies and how high, else 0.
        float lip = 0, lipHeight = 0, gap = 0, landingHeight = 0;
    };

    CentreLine line;
    float lane = 5;
    std::vector<float> gates;
    std::vector<Piece> pieces;  // in the order the map lays them

    // How far either side of the centre line a gate reaches: the lane and its banks, berms too.
    float gateReach() const { return lane + 12; }
    // Whether the ground path from `from` to `to` crosses gate `gate` riding the line's way; `at`
    // is how far along the path it does (0..1).
    bool crosses(std::size_t gate, const Vec3& from, const Vec3& to, float& at) const;

    // The scene's circuit; null on a map without one.
    static Circuit* of(World& world);
};

}  // namespace dl
