#pragma once
// Turns its object clockwise about local z, `RotationSpeed` turns a second; the curve shapes each
// turn (phase 0..1 in, fraction of the turn shown out), so a spinner can pause or surge.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Curve.h"

namespace dl {

class SimpleSpinner : public Behaviour {
public:
    float RotationSpeed = 1;
    Curve RotationAnimationCurve = Curve::linear(0, 0, 1, 1);

    void frameTick() override;
};

}  // namespace dl
