#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

int PhysicsWorld::Impl::depthOf(const Node& n) {
    int d = 0;
    for (const Node* p = n.parent(); p; p = p->parent()) ++d;
    return d;
}

void PhysicsWorld::Impl::syncFromNodes() {
    for (RigidBody* b : bodies) {
        RigidBody::Impl& r = *b->impl();
        const Transform& t = b->node().transform();
        const std::uint64_t stamp = t.hierarchyStamp();
        if (b->isKinematic()) r.kinematicFrom = r.body->getWorldTransform();
        if (stamp == r.stamp) {
            if (b->isKinematic()) r.kinematicTo = r.kinematicFrom;
            continue;
        }
        r.stamp = stamp;
        const Quat q = t.rotation();
        const btTransform pose = bt::transform(t.position() + q * r.comBody, q);
        if (b->isKinematic()) {
            r.kinematicTo = pose;
        } else {
            // A behaviour placed the node: the body goes there with its velocities.
            r.body->setWorldTransform(pose);
            r.body->setInterpolationWorldTransform(pose);
            dynamics->updateSingleAabb(r.body.get());
        }
    }
}

void PhysicsWorld::Impl::sortWriteOrder() {
    if (writeOrder.size() == bodies.size()) return;
    writeOrder = bodies;
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](RigidBody* a, RigidBody* b) { return depthOf(a->node()) < depthOf(b->node()); });
}

void PhysicsWorld::Impl::writeToNodes() {
    sortWriteOrder();
    // Parents first, so a child's world pose is written against its parent's final one.
    for (RigidBody* b : writeOrder) {
        RigidBody::Impl& r = *b->impl();
        if (b->isKinematic()) continue;
        const btTransform& t = r.body->getWorldTransform();
        const Quat q = bt::quat(t.getRotation());
        const Vec3 p = bt::vec(t.getOrigin()) - q * r.comBody;
        Transform& tr = b->node().transform();
        tr.setRotation(q);
        tr.setPosition(p);
        if (self.smoothing) {
            // A jump of metres is a respawn, not motion: no blend across it.
            const bool jumped = !r.havePose || glm::length(p - r.currPos) > 5.0f;
            r.prevPos = jumped ? p : r.currPos;
            r.prevRot = jumped ? q : r.currRot;
            r.currPos = p;
            r.currRot = q;
            r.havePose = true;
        }
        r.shown = false;
    }
    for (RigidBody* b : bodies) b->impl()->stamp = b->node().transform().hierarchyStamp();
    for (Collider* c : colliders)
        if (c->impl()->owner && !c->impl()->solid()) placeStatic(*c, false);
}

void PhysicsWorld::Impl::showBlended(float blend) {
    sortWriteOrder();
    // Only nodes that still agree with their bodies: one a behaviour moved since (a retry placing
    // the vehicle) keeps that move, and its body follows at the next step.
    std::vector<RigidBody*>& agreeing = smoothed;
    agreeing.clear();
    for (RigidBody* b : writeOrder)
        if (b->node().transform().hierarchyStamp() == b->impl()->stamp) agreeing.push_back(b);
    bool any = false;
    for (RigidBody* b : agreeing) {
        RigidBody::Impl& r = *b->impl();
        if (!r.havePose || b->isKinematic()) continue;
        Transform& tr = b->node().transform();
        tr.setRotation(glm::slerp(r.prevRot, r.currRot, blend));
        tr.setPosition(glm::mix(r.prevPos, r.currPos, blend));
        r.shown = true;
        any = true;
    }
    if (!any) return;
    for (RigidBody* b : agreeing) {
        RigidBody::Impl& r = *b->impl();
        r.stamp = b->node().transform().hierarchyStamp();
        r.shownStamp = r.stamp;
    }
}

void PhysicsWorld::Impl::restoreSimulated() {
    sortWriteOrder();
    // Decide before writing: putting a parent back changes its children's stamps.
    std::vector<RigidBody*>& untouched = smoothed;
    untouched.clear();
    for (RigidBody* b : writeOrder) {
        RigidBody::Impl& r = *b->impl();
        if (r.shown && b->node().transform().hierarchyStamp() == r.shownStamp) untouched.push_back(b);
        r.shown = false;
    }
    if (untouched.empty()) return;
    for (RigidBody* b : untouched) {
        RigidBody::Impl& r = *b->impl();
        Transform& tr = b->node().transform();
        tr.setRotation(r.currRot);
        tr.setPosition(r.currPos);
    }
    for (RigidBody* b : untouched) b->impl()->stamp = b->node().transform().hierarchyStamp();
}

}  // namespace dl
