/*
 * Makes coloured parts as child nodes and builds the mesh of a capsule with two different radii.
 * The mesh is a stack of rings: the quarter circle of the bottom end, then that of the top end,
 * the band between their equators forming the tapered side. Each ring becomes a row of vertices,
 * and neighbouring rows are joined by triangles.
 */
#include "content/common/Shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"

namespace dl::shapes {

Node* part(Node& parent, const std::string& name, MeshPtr mesh, const Vec4& color, const Vec3& position,
           const Vec3& eulerDegrees) {
    Node* n = parent.createChild(name);
    n->transform().setLocalPosition(position);
    n->transform().setLocalRotation(quatFromEuler(eulerDegrees));
    n->addComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(name, color));
    return n;
}

MeshPtr taperedCapsule(float bottomRadius, float topRadius, float length, int segments, int stacks) {
    auto m = std::make_shared<Mesh>();
    m->name = "tapered capsule";
    segments = std::max(3, segments);
    stacks = std::max(1, stacks);
    const float rb = std::max(0.f, bottomRadius), rt = std::max(0.f, topRadius);
    // Heights of the two equators. Length 2 with radii 0.3 and 0.2 gives -0.7 and 0.8. When the
    // length is less than both radii together, max keeps the top equator from sinking below the
    // bottom one, and the capsule comes out longer than asked.
    const float bottom = -length * 0.5f + rb, top = std::max(bottom, length * 0.5f - rt);
    // Rings from the bottom pole to the top one, each end a quarter circle each side of its equator.
    struct Ring {
        float r, y, nr, ny;
    };
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i) {
        const float a = -kPi * 0.5f + kPi * 0.5f * float(i) / float(stacks);
        rings.push_back({rb * std::cos(a), bottom + rb * std::sin(a), std::cos(a), std::sin(a)});
    }
    for (int i = 0; i <= stacks; ++i) {
        const float a = kPi * 0.5f * float(i) / float(stacks);
        rings.push_back({rt * std::cos(a), top + rt * std::sin(a), std::cos(a), std::sin(a)});
    }
    // One column more than segments: the last repeats the first direction with u = 1, so the
    // texture closes at the seam. The default 12 and 3 give 8 rings of 13 vertices.
    const int cols = segments + 1;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const Ring& ring = rings[k];
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * float(i) / float(segments);
            const Vec3 dir(std::sin(a), 0, std::cos(a));
            m->vertices.push_back({dir * ring.r + Vec3(0, ring.y, 0), glm::normalize(dir * ring.nr + Vec3(0, ring.ny, 0)),
                                   {float(i) / float(segments), float(k) / float(rings.size() - 1)}});
        }
    }
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        for (int i = 0; i < segments; ++i) {
            const auto a = std::uint32_t(k * cols + i), b = a + 1, c = a + std::uint32_t(cols), d = c + 1;
            // Angle grows from +z towards +x, rings bottom to top: (a, b, c) faces out.
            if (rings[k].r > 0) m->indices.insert(m->indices.end(), {a, b, c});
            // On a ring without radius two corners coincide, so the triangle with its edge there
            // is left out.
            if (rings[k + 1].r > 0) m->indices.insert(m->indices.end(), {b, d, c});
        }
    }
    return m;
}

}  // namespace dl::shapes
