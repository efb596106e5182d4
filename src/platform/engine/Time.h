#pragma once
#include <cstdint>

namespace dl {

// The clock a World keeps. During physics steps deltaTime reads as fixedDeltaTime.
struct Time {
    float deltaTime = 0;                   // scaled seconds of this frame (or of the physics step)
    float unscaledDeltaTime = 0;           // real seconds of this frame
    double time = 0;                       // scaled seconds since start (frame time)
    double unscaledTime = 0;               // real seconds since start
    double fixedTime = 0;                  // scaled seconds simulated by physics steps
    float fixedDeltaTime = 0.02f;          // physics step length
    float timeScale = 1;                   // 0 stops physics steps and scaled waits
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long
    int maxStepsPerFrame = 8;              // a slow frame drops the rest rather than spiral
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
    int targetFrameRate = 0;  // frames a second the game window holds; 0: the display's pace
};

}  // namespace dl
