#pragma once
#include <cstdint>
#include <string_view>

#include "platform/engine/Math.h"

namespace dl {

class Node;

enum class Space { Self, World };

// Position, rotation and scale of a node relative to its parent, with world-space views.
// World values are computed from the parent chain on demand.
class Transform {
public:
    explicit Transform(Node& node) : node_(&node) {}

    Node& node() const { return *node_; }
    // Null for a root.
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    // Stored normalised.
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    // The Euler reading of the local rotation; the setters take degrees about z, then x, then y.
    Vec3 localEulerAngles() const { return dl::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    // The Euler reading of the world rotation (see dl::eulerAngles).
    Vec3 eulerAngles() const { return dl::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 lossyScale() const;  // the world scale, ignoring any shear of rotated parents

    // The world-space axes of this transform, unit length whatever the scale.
    Vec3 right() const { return rotation() * vec3::right; }
    Vec3 up() const { return rotation() * vec3::up; }
    Vec3 forward() const { return rotation() * vec3::forward; }

    // Translation * rotation * scale, relative to the parent.
    Mat4 localMatrix() const;
    // Multiplied up the parent chain on every call.
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    // Local point to world space and back, with scale.
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    // Rotation only, so the length is kept.
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(const Vec3& v) const;  // with scale

    // Moves or turns by a delta along this transform's own axes (Self) or the world's.
    void translate(const Vec3& delta, Space relativeTo = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns about a world-space axis through a world-space point, moving the position with it.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Turns forward towards the target, up as close to worldUp as it can be; a target at its own
    // position leaves the rotation as it is.
    void lookAt(const Vec3& target, const Vec3& worldUp = vec3::up);
    void lookAt(const Transform& target, const Vec3& worldUp = vec3::up) { lookAt(target.position(), worldUp); }

    // Direct child by name, or a path of names "a/b/c"; null when absent.
    Transform* find(std::string_view path) const;

    // Bumped on every write to this transform; with the ancestors' for the world pose.
    std::uint64_t stamp() const { return stamp_; }
    std::uint64_t hierarchyStamp() const;

private:
    void touch();
    Node* node_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t stamp_ = 0;
};

}  // namespace dl
