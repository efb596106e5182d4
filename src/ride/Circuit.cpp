/*
 * Detects a gate crossing by measuring how far each end of a path lies before or past the gate
 * along the line's direction; heights are ignored.
 */
#include "ride/Circuit.h"

#include <cmath>

#include "platform/engine/World.h"

namespace dl {

bool Circuit::crosses(std::size_t gate, const Vec3& from, const Vec3& to, float& at) const {
    if (gate >= gates.size() || line.empty()) return false;
    const Vec3 g = line.pointAt(gates[gate]);
    const Vec3 d = line.directionAt(gates[gate]);
    const float before = glm::dot(Vec2(from.x - g.x, from.z - g.z), Vec2(d.x, d.z));
    const float after = glm::dot(Vec2(to.x - g.x, to.z - g.z), Vec2(d.x, d.z));
    // Ending on the gate counts and starting on it does not, so joined paths count it once.
    if (!(before < 0 && after >= 0)) return false;
    // From -1 to 3 gives 0.25.
    at = before / (before - after);
    const Vec3 p = glm::mix(from, to, at);
    // Across the line, within the gate's posts.
    return std::abs(glm::dot(Vec2(p.x - g.x, p.z - g.z), Vec2(d.z, -d.x))) <= gateReach();
}

Circuit* Circuit::of(World& world) { return world.findObjectOfType<Circuit>(); }

}  // namespace dl
