/*
 * Sorts a map's materials into ground kinds, by listed name first and by colour for the rest, and
 * gathers them in one component on the map node. That component holds two tables, kinds by physics
 * material and kinds by painted cell. Both are filled through surfaceKindOf, so a material gets
 * the same kind either way.
 */
#include "content/maps/MapSurfaces.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/engine/Node.h"

namespace dl {

namespace {
constexpr std::array<std::string_view, 14> kEarth{"dirt", "bank", "rut", "ramp",   "clay", "loam",   "packed",
                                                  "dry",  "sand", "wet", "seabed", "mud",  "gravel", "track"};
constexpr std::array<std::string_view, 16> kMade{"asphalt", "pavement", "plaza",  "lines", "concrete", "brick",
                                                 "stone",   "steel",    "planks", "wood",  "rock",     "redrock",
                                                 "boulder", "road",     "tarmac", "metal"};
constexpr std::array<std::string_view, 4> kGrowth{"grass", "moss", "leaves", "scrub"};

bool listed(const auto& names, const std::string& n) {
    return std::find(names.begin(), names.end(), std::string_view(n)) != names.end();
}
}  // namespace

Surface surfaceKindOf(const std::string& name, const Vec4& c) {
    if (name == "snow") return Surface::Snow;
    if (listed(kEarth, name)) return Surface::Dirt;
    if (listed(kMade, name)) return Surface::Hard;
    if (listed(kGrowth, name)) return Surface::Soft;
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    // Green is tested before grey, so a faint green is growth: (0.50, 0.52, 0.50) gives Soft
    // though its spread is under 0.08. An even grey fails c.y > c.z and falls through to Hard.
    if (c.y >= c.x && c.y > c.z) return Surface::Soft;
    if (hi - lo < 0.08f) return Surface::Hard;
    return Surface::Dirt;
}

void addGroundSurfaces(Node& map, const mapdata::Materials& mats, const mapdata::Terrain& terrain,
                       const mapdata::PaintedMaterials& painted, const Collider* terrainCollider) {
    auto* g = map.addComponent<GroundSurfaces>();
    for (const auto& [name, m] : mats.byName)
        g->byMaterial.push_back({m.physics.get(), {surfaceKindOf(name, m.color), m.color}});
    g->terrain = terrainCollider;
    g->min = terrain.min;
    g->max = terrain.max;
    g->columns = painted.width;
    g->rows = painted.height;
    g->cells = painted.cells;
    // One look per painted name, in the same order, because the cells hold indices into that list.
    for (const std::string& name : painted.names) {
        const Vec4 c = mats.byName.at(name).color;
        g->looks.push_back({surfaceKindOf(name, c), c});
    }
}

}  // namespace dl
