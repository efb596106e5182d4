/*
 * Shows the body's speed as a whole number, rewritten once per refresh interval of unscaled time.
 */
#include "vehicle/Velocimetro.h"

#include <cmath>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Text.h"

#include "vehicle/CrashState.h"

namespace dl {

void Velocimetro::frameTick() {
    const double now = world().time().unscaledTime;
    if (!(now > _timer)) return;
    // This return leaves _timer as it was, so the check runs again next frame.
    if (!Personaje) return missing_.report(*this, "Personaje");
    speed = glm::length(Personaje->velocity()) * 4.0f;
    if (Speedvelociti) Speedvelociti->text = std::to_string(truncToInt(speed));
    _timer = now + _hudRefreshRate;
}

}  // namespace dl
