/*
 * Composes world poses by walking the parent chain on each call and turns world-space writes back
 * into local values. Nothing world-space is stored, so moving a parent needs no update of its
 * children, but each read costs one step per ancestor. The setters all end in touch(), whose
 * stamps let a caller tell that a pose may have changed.
 */
#include "platform/engine/Transform.h"

#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Node.h"

namespace dl {

namespace {
// One counter serves the whole process, so a later stamp is larger than any earlier one, whichever
// transform or World took it.
std::uint64_t nextStamp() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

Transform* Transform::parent() const {
    Node* p = node_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::touch() { stamp_ = nextStamp(); }

// The largest stamp on the chain changes when any link is written: with 4 here and 9 on the parent
// it reads 9, and a new write here takes at least 10.
std::uint64_t Transform::hierarchyStamp() const {
    std::uint64_t s = stamp_;
    for (Transform* p = parent(); p; p = p->parent()) s = std::max(s, p->stamp_);
    return s;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
}

// Scale acts on a point first, then rotation, then translation.
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = localMatrix();
    for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPosition_;
    return Vec3(p->localToWorldMatrix() * Vec4(localPosition_, 1.0f));
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    Transform* par = parent();
    localPosition_ = par ? Vec3(par->worldToLocalMatrix() * Vec4(p, 1.0f)) : p;
    touch();
}

void Transform::setRotation(const Quat& q) {
    Transform* par = parent();
    localRotation_ = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
    touch();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

// A Self step is turned but not scaled, so its world length is that of d.
void Transform::translate(const Vec3& d, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(d) : d));
}

// Multiplying on the right turns about the node's own axes, on the left about the world's.
void Transform::rotate(const Vec3& euler, Space relativeTo) {
    const Quat r = quatFromEuler(euler);
    if (relativeTo == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = angleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

// A target closer than 1e-6 gives no usable direction, so the rotation stays as it is.
void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, worldUp));
}

Transform* Transform::find(std::string_view path) const {
    Node* n = node_->findPath(path);
    return n ? &n->transform() : nullptr;
}

}  // namespace dl
