#pragma once
// Brings the local player's vehicle into the online ride: on activation it asks the room service
// for a networked copy of the stored kind's template, somewhere in the spawn area around the
// map's origin. Every client holds the same templates under the same names, so each builds the
// copies it is told of from here too.
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"

namespace dl {

class SpawnPlayers : public Behaviour {
public:
    Template smx, trail, stunt, scooter, quad, pitbike, sport, brasil, daxx, suron, supermoto;
    Template mxe1, mxe2, mxe3, mxe4, mxe5, mxe6, kart;

    // Which template field serves which vehicle-kind caption, set where the scene is laid out.
    std::vector<std::pair<std::string_view, Template SpawnPlayers::*>> kindFields;

    // The spawn area: x and z drawn in turn, on the ground plane.
    static constexpr float kHalfWidth = 10;
    static constexpr float kHalfDepth = 8;

    void awake() override;
    // The template of a kind caption, compared whole; null when the kind is unknown.
    const Template* templateFor(std::string_view kind) const;
};

}  // namespace dl
