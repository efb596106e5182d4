#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

// Looks along its node's +z. The enabled camera with the highest depth draws the frame.
class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    float depth = 0;
    Vec4 clearColor{0.53f, 0.71f, 0.92f, 1};
};

// The sun: a directional light shining along its node's +z.
class Light : public Behaviour {
public:
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }
    Vec3 color{1, 0.96f, 0.88f};
    float intensity = 1;
    bool shadows = true;
};

// A scene's sky and fog, in place of the camera's clear colour and the renderer's fog settings;
// the first enabled one counts.
class Sky : public Behaviour {
public:
    Vec4 color{0.53f, 0.71f, 0.92f, 1};  // as a camera's clear colour
    float fogDensity = 0.0035f;          // as RenderSettings
    float fogStart = 25;
};

}  // namespace dl
