/*
 * Sets the friction and restitution of each contact point before the solver runs, and turns newly
 * touching collider pairs into onContact calls. beforeSolve walks the manifolds, stamps each
 * pair's state with the substep counter and queues an event when a pair first closes.
 * deliverContacts later hands the queue to both sides. forgetPartedPairs drops pairs without the
 * current stamp, so it has to follow beforeSolve under the same counter value; a dropped pair that
 * meets again counts as a new contact.
 */
#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/physics/PhysicsInternal.h"

namespace dl {

namespace {
// A contact begins when its gap closes within this, or within the substep at its approach speed.
constexpr btScalar kTouchSlop = 0.002f;
// Below this slip speed at a contact, static friction holds; above it, dynamic friction.
constexpr btScalar kStaticSlip = 0.05f;

int priority(FrictionCombine c) {
    switch (c) {
        case FrictionCombine::Average: return 0;
        case FrictionCombine::Minimum: return 1;
        case FrictionCombine::Multiply: return 2;
        case FrictionCombine::Maximum: return 3;
    }
    return 0;
}

// Of two materials' rules the stronger one wins (average < minimum < multiply < maximum).
float combine(float a, float b, FrictionCombine ra, FrictionCombine rb) {
    // Equal priorities mean equal rules, so the result doesn't depend on the order of the two
    // materials. Minimum on 0.4 against Maximum on 0.8 gives 0.8.
    switch (priority(ra) >= priority(rb) ? ra : rb) {
        case FrictionCombine::Average: return (a + b) * 0.5f;
        case FrictionCombine::Minimum: return std::min(a, b);
        case FrictionCombine::Multiply: return a * b;
        case FrictionCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

const PhysicsMaterial& materialOf(const Collider& c) {
    static const PhysicsMaterial fallback;
    return c.material ? *c.material : fallback;
}

// Linear velocity plus spin about the centre of mass, at world point p; an object that is no rigid
// body counts as at rest.
btVector3 velocityAt(const btCollisionObject* o, const btVector3& p) {
    const btRigidBody* b = btRigidBody::upcast(o);
    if (!b) return btVector3(0, 0, 0);
    return b->getLinearVelocity() + b->getAngularVelocity().cross(p - b->getCenterOfMassPosition());
}
}  // namespace

void PhysicsWorld::Impl::beforeSolve() {
    const btScalar h = substepLength;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        // An empty manifold doesn't stamp its pair, so the pair can be forgotten although Bullet
        // still keeps the manifold.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool anyDynamic = !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            Collider* c0 = colliderOf(o0, p.m_index0);
            Collider* c1 = colliderOf(o1, p.m_index1);
            if (!c0 || !c1) continue;
            const btVector3 rel = velocityAt(o0, p.getPositionWorldOnA()) - velocityAt(o1, p.getPositionWorldOnB());
            const btVector3& normal = p.m_normalWorldOnB;  // from 1 towards 0
            // Negative while the two approach, because the normal points towards object 0.
            const btScalar vn = rel.dot(normal);
            const btScalar slip = (rel - normal * vn).length();
            const PhysicsMaterial& m0 = materialOf(*c0);
            const PhysicsMaterial& m1 = materialOf(*c1);
            const bool sticking = slip < kStaticSlip;
            p.m_combinedFriction = std::max(0.0f, combine(sticking ? m0.staticFriction : m0.dynamicFriction,
                                                          sticking ? m1.staticFriction : m1.dynamicFriction,
                                                          m0.frictionCombine, m1.frictionCombine));
            p.m_combinedRestitution = std::max(
                0.0f, combine(m0.bounciness, m1.bounciness, m0.bounceCombine, m1.bounceCombine));
            // Two static or kinematic objects get their materials combined but raise no event.
            if (!anyDynamic) continue;
            const std::uint64_t s0 = c0->impl()->serial, s1 = c1->impl()->serial;
            // Ordering the serials gives one key whichever way round Bullet lists the pair. The
            // reference lasts only until the next insertion into the list.
            PairState& st = pairState(std::min(s0, s1), std::max(s0, s1));
            st.seen = substepCounter;
            // Approaching at 2 m/s with h = 0.005 allows a gap of 0.01 + 0.002 = 0.012 m; a
            // separating pair gets only the 0.002.
            const bool closing = p.getDistance() <= std::max(btScalar(0), -vn) * h + kTouchSlop;
            // One event per pair, however many points or manifolds it has: touching stays set
            // until the pair is forgotten.
            if (closing && !st.touching) {
                st.touching = true;
                ContactEvent e;
                e.a = c0;
                e.b = c1;
                e.point = bt::vec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                e.normal = bt::vec(normal);
                e.relativeVelocity = bt::vec(-rel);
                events.push_back(e);
            }
        }
    }
}

namespace {
// The event is stored as seen from a; a sign of -1 turns it round for b, so the normal points
// towards `self` on both sides.
void deliverSide(Collider& self, Collider& other, const ContactEvent& e, float sign,
                 std::vector<Ref<Behaviour>>& targets) {
    Contact c;
    c.thisCollider = &self;
    c.otherCollider = &other;
    c.otherNode = &other.node();
    c.otherBody = other.attachedRigidBody();
    const Vec3 v = e.relativeVelocity * sign;
    const Vec3 n = e.normal * sign;
    c.relativeSpeed = glm::length(v);
    for (int i = 0; i < 3; ++i) {
        c.relativeVelocity[i] = v[i];
        c.point[i] = e.point[i];
        c.normal[i] = n[i];
    }
    // Targets are gathered before any handler runs, so a handler that changes a node's components
    // can't upset the walk over them.
    targets.clear();
    auto collect = [&](Node& n) {
        for (auto& comp : n.components()) targets.emplace_back(comp.get());
    };
    collect(self.node());
    // Skipped when the body sits on the collider's own node, whose behaviours would otherwise be
    // called twice.
    if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->node() != &self.node()) collect(rb->node());
    for (auto& t : targets)
        if (Behaviour* b = t.get(); b && b->isActiveAndEnabled()) b->onContact(c);
}
}  // namespace

void PhysicsWorld::Impl::deliverContacts() {
    if (events.empty()) return;
    // Two buffers trade places, so both keep their room from step to step.
    delivering.swap(events);
    for (const ContactEvent& e : delivering) {
        // Both references are looked up again for each side, since a handler on the first may have
        // destroyed a collider.
        if (Collider* a = e.a.get(); a && e.b.get()) deliverSide(*a, *e.b.get(), e, 1, contactTargets);
        if (Collider* b = e.b.get(); b && e.a.get()) deliverSide(*b, *e.a.get(), e, -1, contactTargets);
    }
    // Must be empty before the next swap, or old events would be delivered again.
    delivering.clear();
    contactTargets.clear();
}

PairState& PhysicsWorld::Impl::pairState(std::uint64_t low, std::uint64_t high) {
    const PairKey key{low, high};
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const std::pair<PairKey, PairState>& p, const PairKey& k) { return p.first < k; });
    // Inserting at the lower bound keeps the list sorted, which the binary search relies on.
    if (it == pairs.end() || it->first != key) it = pairs.insert(it, {key, PairState{}});
    return it->second;
}

// remove_if keeps the order of the remaining pairs, so the list stays sorted.
void PhysicsWorld::Impl::forgetPartedPairs() {
    pairs.erase(
        std::remove_if(pairs.begin(), pairs.end(),
                       [this](const std::pair<PairKey, PairState>& p) { return p.second.seen != substepCounter; }),
        pairs.end());
}

}  // namespace dl
