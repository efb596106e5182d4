#pragma once
// What the ground is made of where a wheel touches it, for the looks a wheel leaves: dust on dirt,
// marks on hard ground. On a map's root, filled by the map's builder: a look per physics material
// of its shapes, and a grid of looks over its painted terrain.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace dl {

class Collider;

enum class Surface : std::uint8_t {
    Soft,  // grass and the like: a wheel leaves nothing that shows
    Dirt,  // earth and sand: dust
    Hard,  // asphalt, concrete, stone, boards: skid marks
    Snow,  // powder
};

struct SurfaceLook {
    Surface kind = Surface::Soft;
    Vec4 color{0.6f, 0.5f, 0.4f, 1};  // sRGB: the ground's, which its dust takes
};

class GroundSurfaces : public Behaviour {
public:
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }

    std::vector<std::pair<const PhysicsMaterial*, SurfaceLook>> byMaterial;
    // The painted terrain: `cells` index `looks`, a cell per (max - min) / (columns, rows).
    const Collider* terrain = nullptr;
    Vec2 min{0, 0}, max{0, 0};
    int columns = 0, rows = 0;
    std::vector<std::uint8_t> cells;
    std::vector<SurfaceLook> looks;
    SurfaceLook fallback;  // ground none of these describes

    // The look of `collider` at `point` (world space).
    SurfaceLook at(const Collider* collider, const Vec3& point) const;
};

// The look of a collider at a point in a World, by its first enabled GroundSurfaces; soft ground
// in a World without one.
SurfaceLook surfaceIn(const class World& world, const Collider* collider, const Vec3& point);

}  // namespace dl
