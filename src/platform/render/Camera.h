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

// The sun: a directional light shining along its node's +z. The first enabled light is the sun,
// the only one that casts shadows; up to kMaxExtraLights more add their light unshadowed (a fill, a
// rim, a lamp).
class Light : public Behaviour {
public:
    static constexpr int kMaxExtraLights = 4;
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }
    Vec3 color{1, 0.96f, 0.88f};
    float intensity = 1;
    bool shadows = true;
    // 0: directional. Otherwise a point light at its node's position whose light fades to nothing
    // at this many metres; as the sun it is still taken as directional.
    float range = 0;
};

// A scene's sky and fog, in place of the camera's clear colour and the renderer's fog settings,
// and optionally its sun and ambient light in place of the Light's and the renderer's; the first
// enabled one counts. Colours are sRGB.
class Sky : public Behaviour {
public:
    Vec4 color{0.53f, 0.71f, 0.92f, 1};  // as a camera's clear colour
    float fogDensity = 0.0035f;          // as RenderSettings
    float fogStart = 25;
    // Alpha 0: made from `color` (a paler horizon, a deeper zenith). The horizon is what the fog
    // closes to.
    Vec4 horizon{0, 0, 0, 0}, zenith{0, 0, 0, 0};
    bool hasSun = false;
    Vec3 sunDirection{0, -1, 0};  // the way the light travels
    Vec3 sunColor{1, 0.96f, 0.88f};
    float sunIntensity = 1;
    bool hasAmbient = false;
    Vec3 ambientSky{0.68f, 0.75f, 0.85f}, ambientGround{0.58f, 0.54f, 0.48f};
};

}  // namespace dl
