#include "rider/SimpleSpinner.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace dl {

void SimpleSpinner::frameTick() {
    // Scaled time: a paused game holds the spinner where it is.
    const double t = world().time().time;
    const float phase = float(std::fmod(double(RotationSpeed) * t + 1.0, 1.0));
    transform().setLocalEulerAngles({0, 0, -360.f * RotationAnimationCurve.evaluate(phase)});
}

}  // namespace dl
