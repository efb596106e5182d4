#pragma once
// What our sphere pair algorithms share: one contact manifold of their own, no time of impact,
// and a create function that knows which of the pair is the sphere.
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <new>

namespace dl {

class OneContactAlgorithm : public btActivatingCollisionAlgorithm {
public:
    OneContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool sphereSecond)
        : btActivatingCollisionAlgorithm(ci, body0, body1), sphereSecond_(sphereSecond) {
        const btCollisionObject* a = body0->getCollisionObject();
        const btCollisionObject* b = body1->getCollisionObject();
        if (m_dispatcher->needsCollision(a, b)) manifold_ = m_dispatcher->getNewManifold(a, b);
    }
    ~OneContactAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }
    // No continuous collision here: 1 is "no impact within the step".
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    // Its one manifold; none when the pair was not to collide.
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    // Registered once for each order of the pair; `swapped` when the sphere comes second.
    template <class Algorithm>
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        // Builds the algorithm in the dispatcher's own pool, which frees it.
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
            return new (mem) Algorithm(ci, body0, body1, m_swapped);
        }
    };

protected:
    btPersistentManifold* manifold_ = nullptr;
    bool sphereSecond_;
};

}  // namespace dl
