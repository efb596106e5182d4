#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

using Verts = std::vector<MeshVertex>;
using Indices = std::vector<std::uint32_t>;

std::uint32_t add(Verts& v, const Vec3& p, const Vec3& n, const Vec2& uv) {
    v.push_back({p, n, uv, {1, 0, 0, 1}});
    return std::uint32_t(v.size() - 1);
}

// a, b, c given counter-clockwise around the outward normal (right-hand rule).
void tri(Indices& idx, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    idx.insert(idx.end(), {a, b, c});
}

// Two triangles per cell of a grid of (rows + 1) × (cols + 1) vertices laid out row by row, where
// the row direction crossed with the column direction points out of the surface.
void quadGrid(Indices& idx, int rows, int cols) {
    const int stride = cols + 1;
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < cols; ++k) {
            std::uint32_t a = std::uint32_t(r * stride + k), b = a + 1;
            std::uint32_t c = a + std::uint32_t(stride), d = c + 1;
            tri(idx, a, c, b);
            tri(idx, b, c, d);
        }
    }
}

void buildBox(Mesh& m) {
    const Vec3 h = m.size * 0.5f;
    struct Face {
        Vec3 n, u, v;
    };
    // u × v = n for each face, so corners in u, v order wind around n.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}, {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // Ensure right-handed u, v, n (the table is written so, this guards edits).
        Vec3 u = f.u, v = f.v;
        if (glm::dot(glm::cross(u, v), f.n) < 0) std::swap(u, v);
        auto corner = [&](float su, float sv) {
            Vec3 p = (f.n + u * su + v * sv) * h;
            return add(m.vertices, p, f.n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
        };
        auto a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
        tri(m.indices, a, b, c);
        tri(m.indices, a, c, d);
    }
}

// A surface of revolution about y from a profile of (radius, y, normal) rings, with the poles
// (radius 0) closed by a single vertex. Used by the cylinder, sphere and capsule.
struct Ring {
    float r, y;
    Vec2 n;  // (radial, y) part of the normal
    float v;
};

void revolve(Mesh& m, const std::vector<Ring>& rings, int segs) {
    const std::uint32_t base = std::uint32_t(m.vertices.size());
    const int cols = segs + 1;
    for (const Ring& ring : rings) {
        for (int i = 0; i <= segs; ++i) {
            float a = 2 * kPi * float(i) / float(segs);
            Vec3 dir(std::sin(a), 0, std::cos(a));
            Vec3 n = glm::normalize(dir * ring.n.x + Vec3(0, ring.n.y, 0));
            add(m.vertices, dir * ring.r + Vec3(0, ring.y, 0), n, {float(i) / float(segs), ring.v});
        }
    }
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        for (int i = 0; i < segs; ++i) {
            std::uint32_t a = base + std::uint32_t(k * cols + i), b = a + 1;
            std::uint32_t c = a + std::uint32_t(cols), d = c + 1;
            // Rings run bottom to top; angle grows from +z towards +x.
            bool bottomPole = rings[k].r <= 0, topPole = rings[k + 1].r <= 0;
            if (!bottomPole) tri(m.indices, a, b, c);
            if (!topPole) tri(m.indices, b, d, c);
        }
    }
}

void disc(Mesh& m, float r, float y, bool up, int segs) {
    const Vec3 n(0, up ? 1.f : -1.f, 0);
    std::uint32_t centre = add(m.vertices, {0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = std::uint32_t(m.vertices.size());
    for (int i = 0; i <= segs; ++i) {
        float a = 2 * kPi * float(i) / float(segs);
        add(m.vertices, {std::sin(a) * r, y, std::cos(a) * r}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segs; ++i) {
        std::uint32_t a = first + std::uint32_t(i), b = a + 1;
        if (up) tri(m.indices, centre, a, b);
        else tri(m.indices, centre, b, a);
    }
}

void buildCylinder(Mesh& m) {
    const int segs = std::max(3, m.segments);
    const float r = m.size.x * 0.5f, h = m.size.y * 0.5f;
    revolve(m, {{r, -h, {1, 0}, 0}, {r, h, {1, 0}, 1}}, segs);
    disc(m, r, h, true, segs);
    disc(m, r, -h, false, segs);
}

void hemisphereRings(std::vector<Ring>& rings, float r, float yCentre, bool top, int stacks, float v0, float v1,
                     bool shareEquator = false) {
    for (int j = 0; j <= stacks; ++j) {
        float t = float(j) / float(stacks);
        // Bottom cap: from the pole (-90°) up to the equator; top cap: equator to pole.
        float lat = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        if (top && j == 0 && shareEquator) continue;
        float rr = (top && j == stacks) || (!top && j == 0) ? 0.f : std::cos(lat) * r;
        rings.push_back({rr, yCentre + std::sin(lat) * r, {std::cos(lat), std::sin(lat)}, v0 + (v1 - v0) * t});
    }
}

void buildSphere(Mesh& m) {
    const int segs = std::max(4, m.segments);
    const int stacks = std::max(2, segs / 4);
    const float r = m.size.x * 0.5f;
    std::vector<Ring> rings;
    hemisphereRings(rings, r, 0, false, stacks, 0, 0.5f);
    hemisphereRings(rings, r, 0, true, stacks, 0.5f, 1, true);
    revolve(m, rings, segs);
}

void buildCapsule(Mesh& m) {
    const int segs = std::max(4, m.segments);
    const int stacks = std::max(2, segs / 4);
    const float r = m.size.x * 0.5f;
    const float half = std::max(0.f, m.size.y * 0.5f - r);
    std::vector<Ring> rings;
    hemisphereRings(rings, r, -half, false, stacks, 0, 0.4f);
    if (half > 0) {
        hemisphereRings(rings, r, half, true, stacks, 0.6f, 1);
    } else {
        hemisphereRings(rings, r, 0, true, stacks, 0.5f, 1, true);
    }
    revolve(m, rings, segs);
}

void buildTorus(Mesh& m) {
    const int segs = std::max(6, m.segments);
    const int sides = std::max(4, segs / 2);
    const float R = m.size.x, r = m.size.y;
    for (int i = 0; i <= segs; ++i) {
        float a = 2 * kPi * float(i) / float(segs);
        Vec3 dir(std::sin(a), 0, std::cos(a));
        for (int j = 0; j <= sides; ++j) {
            float b = 2 * kPi * float(j) / float(sides);
            Vec3 n = dir * std::cos(b) + Vec3(0, std::sin(b), 0);
            add(m.vertices, dir * R + n * r, n, {float(i) / float(segs), float(j) / float(sides)});
        }
    }
    quadGrid(m.indices, segs, sides);
}

void buildTerrain(Mesh& m) {
    const int n = std::max(1, m.resolution);
    const float sx = m.size.x, sz = m.size.z;
    const float dx = sx / float(n), dz = sz / float(n);
    auto h = [&](float x, float z) { return m.height ? m.height(x, z) : 0.f; };
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            float x = -sx * 0.5f + dx * float(i), z = -sz * 0.5f + dz * float(j);
            float hx = h(x + dx, z) - h(x - dx, z), hz = h(x, z + dz) - h(x, z - dz);
            Vec3 normal = glm::normalize(Vec3(-hx / (2 * dx), 1, -hz / (2 * dz)));
            // UVs in metres: materials tile with mainTextureScale.
            add(m.vertices, {x, h(x, z), z}, normal, {x, z});
        }
    }
    quadGrid(m.indices, n, n);
}

}  // namespace

void computeTangents(std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    std::vector<Vec3> tan(vertices.size(), Vec3(0)), bit(vertices.size(), Vec3(0));
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const std::uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) continue;
        const MeshVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        Vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        Vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
        float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) continue;
        float f = 1.0f / det;
        Vec3 t = (e1 * d2.y - e2 * d1.y) * f;
        Vec3 bt = (e2 * d1.x - e1 * d2.x) * f;
        for (auto i : {i0, i1, i2}) {
            tan[i] += t;
            bit[i] += bt;
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vec3 n = vertices[i].normal;
        Vec3 t = tan[i] - n * glm::dot(n, tan[i]);
        if (glm::dot(t, t) < 1e-12f) {
            // No UV gradient here: any direction across the normal will do.
            t = std::abs(n.x) < 0.9f ? glm::cross(Vec3(1, 0, 0), n) : glm::cross(Vec3(0, 1, 0), n);
            t = glm::cross(n, t);
        }
        t = glm::normalize(t);
        float w = glm::dot(glm::cross(n, t), bit[i]) < 0 ? -1.f : 1.f;
        vertices[i].tangent = Vec4(t, w);
    }
}

bool buildMeshGeometry(Mesh& mesh) {
    if (mesh.shape != Mesh::Shape::Custom && mesh.vertices.empty()) {
        mesh.indices.clear();
        switch (mesh.shape) {
            case Mesh::Shape::Box: buildBox(mesh); break;
            case Mesh::Shape::Cylinder: buildCylinder(mesh); break;
            case Mesh::Shape::Sphere: buildSphere(mesh); break;
            case Mesh::Shape::Capsule: buildCapsule(mesh); break;
            case Mesh::Shape::Torus: buildTorus(mesh); break;
            case Mesh::Shape::Terrain: buildTerrain(mesh); break;
            case Mesh::Shape::Custom: break;
        }
        computeTangents(mesh.vertices, mesh.indices);
    }
    return !mesh.vertices.empty() && mesh.indices.size() >= 3;
}

Bounds meshBounds(const Mesh& mesh) {
    Bounds b;
    if (mesh.vertices.empty()) return b;
    Vec3 lo(1e30f), hi(-1e30f);
    for (auto& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    b.center = (lo + hi) * 0.5f;
    for (auto& v : mesh.vertices) b.radius = std::max(b.radius, glm::length(v.position - b.center));
    return b;
}

}  // namespace dl
