/*
 * Moves a value towards a goal as a damped spring, with speed carried between calls in the
 * caller's velocity.
 */
#include "rider/SmoothDamp.h"

#include <algorithm>

namespace dl {

float smoothDamp(float current, float goal, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // The floor keeps omega finite when smoothTime is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): at x = 1 it gives 1 / 2.715, or 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - goal, -maxChange, maxChange);
    const float shifted = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = shifted + (change + temp) * e;
    // Never overshoot the goal of this call.
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        velocity = 0;
    }
    return result;
}

float smoothDampAngle(float current, float goal, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // From 350 towards 10 the goal becomes 370, so the result can pass 360.
    return smoothDamp(current, current + deltaAngle(current, goal), velocity, smoothTime, maxSpeed, dt);
}

}  // namespace dl
