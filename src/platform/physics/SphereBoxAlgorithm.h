#pragma once
// Sphere against box contacts, exact: the closest point of the box to the sphere's centre, or the
// nearest face when the centre is inside. Replaces Bullet's own pair algorithm, which on this
// package now and then reports a sphere resting on a large box with its normal pointing down.
#include "platform/physics/OneContactAlgorithm.h"

namespace dl {

class SphereBoxAlgorithm : public OneContactAlgorithm {
public:
    using OneContactAlgorithm::OneContactAlgorithm;
    // Refreshes the pair's one contact point; none while the sphere is farther from the box than
    // the contact breaking threshold.
    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    using CreateFunc = OneContactAlgorithm::CreateFunc<SphereBoxAlgorithm>;
};

}  // namespace dl
