#pragma once
// View and projection for our left-handed world: a camera looks along its node's +z with +y up,
// and +x lands on the right of the screen.
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"

namespace dl {

// World to view space (x right, y up, z forward, in metres); scale of the camera node ignored.
Mat4 cameraViewMatrix(const Vec3& position, const Quat& rotation);
// View to GL clip space: depth -1 at nearClip, +1 at farClip.
Mat4 cameraProjection(float fieldOfViewDeg, float aspect, float nearClip, float farClip);
// Projection * view from the camera node's pose, field of view and clip planes.
Mat4 cameraViewProjection(const Camera& camera, float aspect);
// The same view to clip space with reversed depth for a 0..1 clip range: 1 at nearClip, 0 at farClip.
Mat4 reversedDepthProjection(float fieldOfViewDeg, float aspect, float nearClip, float farClip);

// A world point in screen pixels from the top left (z: metres in front of the camera; negative
// behind it).
Vec3 worldToScreenPoint(const Camera& camera, const Vec3& world, Vec2 screenSize);

}  // namespace dl
