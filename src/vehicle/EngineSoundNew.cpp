/*
 * Turns body speed into engine speed on each frame tick, linearly and without an upper limit: 1200
 * at rest, 8200 at 30 m/s.
 */
#include "vehicle/EngineSoundNew.h"

#include "platform/audio/EngineSynth.h"
#include "platform/physics/RigidBody.h"

namespace dl {

void EngineSoundNew::frameTick() {
    if (!missing_.check(newsound && Personaje, *this, "newsound or Personaje is not set")) return;
    // The speed readout is m/s × 4.
    speed = glm::length(Personaje->velocity()) * 4.0f / 120.0f * kRpmAtReadout120;
    newsound->rpm = speed + kIdleRpm;
    newsound->throttle = gs;
}

}  // namespace dl
