#pragma once
// Sphere against heightfield or triangle-mesh contacts, as exact as against a box: one contact at
// the point of the whole surface nearest the sphere's centre. Bullet's own pair algorithm gives a
// contact per triangle touched, so a wheel crossing the seams between triangles meets edges that
// the surface does not have, and it grips a grid of triangles differently from a flat box.
#include <LinearMath/btVector3.h>

#include "platform/physics/OneContactAlgorithm.h"

namespace dl {

// The point of triangle abc nearest p.
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c);

class SphereTerrainAlgorithm : public OneContactAlgorithm {
public:
    using OneContactAlgorithm::OneContactAlgorithm;
    // Refreshes the pair's one contact point; none while the sphere is farther from the surface than
    // the contact breaking threshold.
    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    using CreateFunc = OneContactAlgorithm::CreateFunc<SphereTerrainAlgorithm>;
};

}  // namespace dl
