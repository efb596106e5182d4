#pragma once
// Critically damped smoothing of a value towards a goal (the cameras' glide). The velocity is
// the caller's state; dt is the step it advances by.
#include "platform/engine/Math.h"

namespace dl {

float smoothDamp(float current, float goal, float& velocity, float smoothTime, float maxSpeed, float dt);
// Same, towards the goal's nearest equivalent angle in degrees (the short way round).
float smoothDampAngle(float current, float goal, float& velocity, float smoothTime, float maxSpeed, float dt);

}  // namespace dl
