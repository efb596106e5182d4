#pragma once
#include <limits>
#include <memory>

#include "platform/engine/Math.h"

namespace dl {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Layer 2 is the ignore-ray layer: default ray casts skip it.
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kAllLayers = ~0;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

enum class ForceMode {
    Force,           // continuous over the step, divided by mass (or inertia for torques)
    Impulse,         // instant change of momentum, divided by mass or inertia
    Acceleration,    // continuous, independent of mass and inertia
    VelocityChange,  // instant change of velocity, independent of mass and inertia
};

// World-space freeze constraints of a rigid body, as bit flags.
enum RigidBodyConstraints : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Of two materials' rules the later in this list wins.
enum class FrictionCombine { Average, Minimum, Multiply, Maximum };

// Shared by colliders (hold it in a std::shared_ptr): rewriting its values changes every collider
// that uses it from the next physics step.
struct PhysicsMaterial {
    float staticFriction = 0.6f;
    float dynamicFriction = 0.6f;
    float bounciness = 0.0f;
    FrictionCombine frictionCombine = FrictionCombine::Average;
    FrictionCombine bounceCombine = FrictionCombine::Average;
};
using PhysicsMaterialPtr = std::shared_ptr<PhysicsMaterial>;

}  // namespace dl
