/*
 * Switches the hand between two fixed local poses, one per method, with no blend between them.
 */
#include "vehicle/gasmov.h"

#include "platform/engine/Node.h"

#include "vehicle/CrashState.h"

namespace dl {

void gasmov::pungas() {
    if (!punno) return missing_.report(*this, "punno");
    punno->transform().setLocalEulerAngles({104.5f, 143.0f, 130.4f});
    punno->transform().setLocalPosition({0.428f, 0.41f, -0.375f});
}

// Sets both the angles and the position, as pungas does, so the two can be called in any order or
// repeatedly.
void gasmov::nopungas() {
    if (!punno) return missing_.report(*this, "punno");
    punno->transform().setLocalEulerAngles({104.5f, 34.7f, 19.524f});
    punno->transform().setLocalPosition({0.428f, 0.45f, -0.3678f});
}

}  // namespace dl
