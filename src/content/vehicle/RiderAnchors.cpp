#include "content/vehicle/RiderAnchors.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/Node.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace dl {

namespace {

// How far above the surface the boot's sole puts the ankle.
constexpr float kAnkleOverSole = 0.09f;

// A drawn part's vertices in the vehicle root's frame; empty when the look has no such part.
std::vector<Vec3> drawn(Node& root, const char* name) {
    std::vector<Vec3> out;
    Node* n = root.findDescendant(name);
    MeshRenderer* r = n ? n->getComponent<MeshRenderer>() : nullptr;
    if (!r || !r->mesh || !buildMeshGeometry(*r->mesh)) return out;
    const Mat4 toRoot = root.transform().worldToLocalMatrix() * n->transform().localToWorldMatrix();
    for (const MeshVertex& v : r->mesh->vertices) out.emplace_back(toRoot * Vec4(v.position, 1));
    return out;
}

// The highest point of `points` within `radius` of (x, z) across the ground; none when none is.
std::optional<float> topAt(const std::vector<Vec3>& points, float x, float z, float radius) {
    std::optional<float> top;
    for (const Vec3& p : points)
        if (std::abs(p.x - x) < radius && std::abs(p.z - z) < radius) top = std::max(top.value_or(p.y), p.y);
    return top;
}

void place(Node* n, const Vec3& p) {
    if (n) n->transform().setLocalPosition(p);
}

}  // namespace

void fitRiderAnchors(VehicleParts& parts) {
    if (!parts.root || !parts.tuning || !parts.seat) return;
    Node& root = *parts.root;
    Vec3 seat = parts.seat->transform().localPosition();
    const std::vector<Vec3> saddle = drawn(root, "saddle");
    if (!saddle.empty()) {
        float back = saddle[0].z, front = saddle[0].z;
        for (const Vec3& p : saddle) back = std::min(back, p.z), front = std::max(front, p.z);
        // On the saddle, short of its nose and of its tail, and behind the tank where the saddle
        // runs under it.
        for (const Vec3& p : drawn(root, "tank")) front = std::min(front, p.z);
        seat.z = std::clamp(seat.z, back + 0.2f, std::max(back + 0.2f, front - 0.14f));
        if (auto top = topAt(saddle, 0, seat.z, 0.05f)) seat.y = *top;
        place(parts.seat, seat);
    }
    if (!parts.rightPeg) return;
    Vec3 peg = parts.rightPeg->transform().localPosition();
    const std::vector<Vec3> pegs = drawn(root, "footpegs");
    const std::vector<Vec3> floor = drawn(root, "floor");
    if (!pegs.empty()) {
        // The right peg's middle, and its top under the sole.
        Vec3 sum(0);
        int count = 0;
        for (const Vec3& p : pegs)
            if (p.x > 0) sum += p, ++count;
        if (count == 0) return;
        const Vec3 mid = sum / float(count);
        peg = {mid.x, topAt(pegs, mid.x, mid.z, 0.05f).value_or(mid.y) + kAnkleOverSole, mid.z};
    } else if (!floor.empty()) {
        if (auto top = topAt(floor, peg.x, peg.z, 0.08f)) peg.y = *top + kAnkleOverSole;
    }
    place(parts.rightPeg, peg);
    place(parts.leftPeg, {-peg.x, peg.y, peg.z});
}

}  // namespace dl
