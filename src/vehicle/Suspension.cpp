#include "vehicle/Suspension.h"

#include <algorithm>

#include "platform/engine/Node.h"

namespace dl {

void moveSuspensionVisuals(const SuspensionParts& parts) {
    if (parts.frontSuspensionMesh && parts.handles)
        parts.frontSuspensionMesh->transform().setRotation(parts.handles->transform().rotation());
    if (!parts.spring || !parts.rSuspension) return;
    const float a = parts.rSuspension->transform().eulerAngles().x;
    // Outside the window the spring keeps the last scale it had inside it.
    if (a <= 0 || a >= kSpringWindowDegrees) return;
    const Vec3& s = parts.initialSpringScale;
    // Works from the set-up scale, not the current one, so the squeeze does not build up over
    // frames. At 5 degrees a y scale of 1.5 becomes 1.25.
    parts.spring->transform().setLocalScale({s.x, s.y - std::clamp(a / kSpringWindowDegrees, 0.0f, 1.0f), s.z});
}

}  // namespace dl
