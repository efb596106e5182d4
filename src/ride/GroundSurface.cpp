/*
 * Resolves a collider and a contact point to a ground look: the terrain through its grid of cells,
 * other colliders through their physics material, and whatever neither describes through the
 * fallback.
 */
#include "ride/GroundSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dl {

SurfaceLook GroundSurfaces::at(const Collider* collider, const Vec3& point) const {
    if (!collider) return fallback;
    if (collider == terrain && columns > 0 && rows > 0 && !cells.empty()) {
        const Vec2 extent = max - min;
        // Clamped because a point on the far edge lands one past the last cell: with 4 columns
        // over 0..8 m, x = 5 gives column 2, but x = 8 gives 4, held to 3.
        const int c = std::clamp(int(std::floor((point.x - min.x) / extent.x * float(columns))), 0, columns - 1);
        const int r = std::clamp(int(std::floor((point.z - min.y) / extent.y * float(rows))), 0, rows - 1);
        const std::size_t k = cells[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
        return k < looks.size() ? looks[k] : fallback;
    }
    const PhysicsMaterial* m = collider->material.get();
    for (const auto& [material, look] : byMaterial)
        if (material == m) return look;
    return fallback;
}

SurfaceLook surfaceIn(const World& world, const Collider* collider, const Vec3& point) {
    for (const GroundSurfaces* g : world.objectsOfType<GroundSurfaces>())
        if (g->isActiveAndEnabled()) return g->at(collider, point);
    return {};
}

}  // namespace dl
