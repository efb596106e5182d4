#pragma once
// Brings the local player's vehicle into the online ride: on activation it asks the room service
// for a networked copy of the stored kind's template, somewhere in the spawn area around the
// map's origin. Every client holds the same templates under the same names, so each builds the
// copies it is told of from here too.
#include "garage/KindTemplates.h"
#include "platform/engine/Behaviour.h"

namespace dl {

class SpawnPlayers : public Behaviour, public KindTemplates {
public:
    // The spawn area: x and z drawn in turn, on the ground plane.
    static constexpr float kHalfWidth = 10;
    static constexpr float kHalfDepth = 8;

    void awake() override;
};

}  // namespace dl
