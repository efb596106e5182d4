/*
 * Builds view and projection matrices from a camera's pose and lens, and uses them to place world
 * points on the screen. cameraViewProjection and worldToScreenPoint share cameraViewMatrix and
 * cameraProjection; reversedDepthProjection applies the same limits to its own depth range.
 */
#include "platform/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"

namespace dl {

Mat4 cameraViewMatrix(const Vec3& position, const Quat& rotation) {
    Mat4 world = glm::translate(Mat4(1), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(world);
}

Mat4 cameraProjection(float fieldOfViewDeg, float aspect, float nearClip, float farClip) {
    nearClip = std::max(nearClip, 1e-4f);
    // The projection divides by the gap between the planes, so far is kept beyond near: 0 and 0
    // become 0.0001 and 0.0001001.
    farClip = std::max(farClip, nearClip * 1.001f);
    return glm::perspectiveLH_NO(fieldOfViewDeg * kDeg2Rad, std::max(aspect, 1e-4f), nearClip, farClip);
}

Mat4 reversedDepthProjection(float fieldOfViewDeg, float aspect, float nearClip, float farClip) {
    nearClip = std::max(nearClip, 1e-4f);
    farClip = std::max(farClip, nearClip * 1.001f);
    // Swapping the planes of a 0..1 projection puts 1 at the near plane and 0 at the far.
    return glm::perspectiveLH_ZO(fieldOfViewDeg * kDeg2Rad, std::max(aspect, 1e-4f), farClip, nearClip);
}

Mat4 cameraViewProjection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    return cameraProjection(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) *
           cameraViewMatrix(t.position(), t.rotation());
}

Vec3 worldToScreenPoint(const Camera& camera, const Vec3& world, Vec2 screenSize) {
    const Transform& t = camera.transform();
    Vec4 view = cameraViewMatrix(t.position(), t.rotation()) * Vec4(world, 1);
    Vec4 clip = cameraProjection(camera.fieldOfView, screenSize.x / std::max(screenSize.y, 1.f), camera.nearClip,
                                 camera.farClip) *
                view;
    // Avoids dividing by zero for points in the camera's plane. Points behind keep their negative
    // w, so their x and y come out mirrored; callers should check z.
    float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    Vec2 ndc(clip.x / w, clip.y / w);
    // y is flipped because clip space points up and pixels count down: ndc y of 1 is row 0.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, view.z};
}

}  // namespace dl
