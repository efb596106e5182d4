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
void tri(Indices& idx, std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx.insert(idx.end(), {a, b, c}); }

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
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}},
        {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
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
        add(m.vertices, {std::sin(a) * r, y, std::cos(a) * r}, n,
            {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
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

// Rounded box: each face is a grid whose outer rows and columns wrap round the bevel; a grid point
// is pushed out from the box shrunk by the bevel, so edges become quarter cylinders and corners
// eighths of a sphere. Bevel steps are spaced by angle, and a face's bevel ends at 45° where the
// neighbouring face's begins.
std::vector<float> bevelSteps(float h, float b, int k) {
    if (b <= 0 || k <= 0) return {-h, h};
    std::vector<float> c;
    for (int j = 0; j <= k; ++j) c.push_back(-(h - b) - b * std::tan(kPi / 4 * float(k - j) / float(k)));
    for (int j = 0; j <= k; ++j) {
        float x = (h - b) + b * std::tan(kPi / 4 * float(j) / float(k));
        if (x - c.back() > 1e-6f) c.push_back(x);
    }
    return c;
}

void buildRoundedBox(Mesh& m) {
    const Vec3 h = m.size * 0.5f;
    const float b = std::clamp(m.bevel, 0.f, std::min({h.x, h.y, h.z}));
    const int k = b > 0 ? std::max(1, m.bevelSegments) : 0;
    const Vec3 core = h - Vec3(b);
    struct Face {
        int n, u, v;  // axis indices
        float sn, su, sv;
    };
    // u × v = n on every face.
    const Face faces[6] = {{0, 2, 1, 1, -1, 1}, {0, 2, 1, -1, 1, 1}, {1, 0, 2, 1, 1, -1},
                           {1, 0, 2, -1, 1, 1}, {2, 0, 1, 1, 1, 1},  {2, 0, 1, -1, -1, 1}};
    for (const Face& f : faces) {
        const std::vector<float> cu = bevelSteps(h[f.u], b, k), cv = bevelSteps(h[f.v], b, k);
        const std::uint32_t base = std::uint32_t(m.vertices.size());
        for (float su : cu) {
            for (float sv : cv) {
                Vec3 p(0);
                p[f.n] = f.sn * h[f.n];
                p[f.u] = f.su * su;
                p[f.v] = f.sv * sv;
                Vec3 n(0);
                n[f.n] = f.sn;
                if (b > 0) {
                    Vec3 inner = glm::clamp(p, -core, core);
                    n = glm::normalize(p - inner);
                    p = inner + n * b;
                }
                add(m.vertices, p, n, {su / (2 * h[f.u]) + 0.5f, sv / (2 * h[f.v]) + 0.5f});
            }
        }
        Indices grid;
        quadGrid(grid, int(cu.size()) - 1, int(cv.size()) - 1);
        for (auto i : grid) m.indices.push_back(base + i);
    }
}

// A six-sided block with flat faces from eight corners, corner i having bit 0, 1 and 2 set for
// the far side along each of its three edge directions. Knobs and spokes are made of these.
void block(Mesh& m, const Vec3 (&c)[8]) {
    Vec3 centre(0);
    for (const Vec3& p : c) centre += p * 0.125f;
    for (int axis = 0; axis < 3; ++axis) {
        const int p = (axis + 1) % 3, q = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            int corner[4];
            const int cycle[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int j = 0; j < 4; ++j) corner[j] = (side << axis) | (cycle[j][0] << p) | (cycle[j][1] << q);
            Vec3 n = glm::cross(c[corner[1]] - c[corner[0]], c[corner[2]] - c[corner[0]]);
            Vec3 faceCentre = (c[corner[0]] + c[corner[1]] + c[corner[2]] + c[corner[3]]) * 0.25f;
            if (glm::dot(n, faceCentre - centre) < 0) {
                std::swap(corner[1], corner[3]);
                n = -n;
            }
            n = glm::normalize(n);
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            std::uint32_t v0 = std::uint32_t(m.vertices.size());
            for (int j = 0; j < 4; ++j) add(m.vertices, c[corner[j]], n, uv[j]);
            tri(m.indices, v0, v0 + 1, v0 + 2);
            tri(m.indices, v0, v0 + 2, v0 + 3);
        }
    }
}

// sign(w) · |w|^e: the superellipse's stand-in for sine and cosine. Rounding dust (sin π is not
// quite 0) is cleared first: raised to a small power it would become a visible step at the seam.
float signedPow(float w, float e) {
    if (std::abs(w) < 1e-6f) return 0;
    return std::copysign(std::pow(std::abs(w), e), w);
}

// A point at `angle` round the y axis (0 along +z, growing towards +x), `radius` out, height y.
Vec3 polar(float angle, float radius, float y) { return {std::sin(angle) * radius, y, std::cos(angle) * radius}; }

// Edges of a closed (radius, y) outline, wound anticlockwise with radius to the right and y up,
// each revolved with its own flat-profile normal so the corners stay sharp.
void revolveOutline(Mesh& m, const std::vector<Vec2>& outline, int segs) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vec2 t = glm::normalize(b - a);
        const Vec2 n(t.y, -t.x);
        revolve(m, {{a.x, a.y, n, 0}, {b.x, b.y, n, 1}}, segs);
    }
}

void buildTyre(Mesh& m) {
    const int segs = std::max(12, m.segments);
    const int knobs = std::max(0, m.count);
    const float R = m.size.x * 0.5f, hw = m.size.y * 0.5f;
    const float tread = knobs > 0 ? std::clamp(m.depth, 0.f, R * 0.3f) : 0.f;
    const float outer = R - tread;
    const float inner = std::clamp(m.inner > 0 ? m.inner : R * 0.6f, R * 0.05f, outer * 0.95f);
    const float rc = (inner + outer) * 0.5f, hr = (outer - inner) * 0.5f;
    // A squarish superellipse section: a round-shouldered tyre, flat enough across the tread.
    const float e = 0.7f;
    const int sides = 14;
    std::vector<Ring> rings;
    for (int j = 0; j <= sides; ++j) {
        const float a = 2 * kPi * float(j % sides) / float(sides);
        const float c = std::cos(a), s = std::sin(a);
        rings.push_back({rc + hr * signedPow(c, e), hw * signedPow(s, e),
                         glm::normalize(Vec2(signedPow(c, 2 - e) / hr, signedPow(s, 2 - e) / hw)),
                         float(j) / float(sides)});
    }
    revolve(m, rings, segs);
    if (knobs == 0) return;
    // Where the carcass surface is at height y across the tread.
    const float p = 2 / e;
    auto carcass = [&](float y) { return rc + hr * std::pow(std::max(0.f, 1 - std::pow(std::abs(y) / hw, p)), 1 / p); };
    const float pitch = 2 * kPi / float(knobs);
    auto knob = [&](float angle, float y0, float y1, float top) {
        const float half = pitch * 0.26f, topHalf = half * 0.75f;
        const float inset = (y1 - y0) * 0.08f;
        const float base = carcass(std::max(std::abs(y0), std::abs(y1))) - tread * 0.4f;
        Vec3 c[8];
        for (int i = 0; i < 8; ++i) {
            const bool far = i & 1, high = i & 2, out = i & 4;
            const float a = angle + (far ? 1 : -1) * (out ? topHalf : half);
            const float y = high ? y1 - (out ? inset : 0) : y0 + (out ? inset : 0);
            c[i] = polar(a, out ? top : base, y);
        }
        block(m, c);
    };
    // Alternate rows: a centre block, then a pair of shoulder blocks, as on a dirt tyre.
    for (int k = 0; k < knobs; ++k) {
        const float a = pitch * float(k);
        if (k % 2 == 0) {
            knob(a, -0.32f * hw, 0.32f * hw, R);
        } else {
            knob(a, 0.42f * hw, 0.88f * hw, R - tread * 0.15f);
            knob(a, -0.88f * hw, -0.42f * hw, R - tread * 0.15f);
        }
    }
}

// A bar from a to b, `width` across the wheel's turn and `thickness` along its axle (y) at each end.
void spoke(Mesh& m, const Vec3& a, const Vec3& b, Vec2 widthAtA, Vec2 widthAtB) {
    const Vec3 dir = glm::normalize(b - a);
    const Vec3 side = glm::normalize(glm::cross(dir, Vec3(0, 1, 0)));
    const Vec3 up = glm::cross(side, dir);
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        const Vec2 w = (i & 4) ? widthAtB : widthAtA;
        c[i] = ((i & 4) ? b : a) + side * ((i & 1) ? 0.5f : -0.5f) * w.x + up * ((i & 2) ? 0.5f : -0.5f) * w.y;
    }
    block(m, c);
}

void buildRim(Mesh& m) {
    const int segs = std::max(8, m.segments);
    const float R = m.size.x * 0.5f, hw = m.size.y * 0.5f;
    const float depth = std::clamp(m.depth > 0 ? m.depth : R * 0.12f, R * 0.02f, R * 0.5f);
    const float ri = R - depth;
    const float hub = std::clamp(m.inner > 0 ? m.inner : R * 0.18f, R * 0.02f, ri * 0.9f);
    // The hoop is narrower than the hub, which spans the whole width.
    const float hoopHalf = hw * 0.7f;
    revolveOutline(m, {{ri, -hoopHalf}, {R, -hoopHalf}, {R, hoopHalf}, {ri, hoopHalf}}, segs);
    revolveOutline(m, {{0.f, -hw}, {hub, -hw}, {hub, hw}, {0.f, hw}}, segs);
    const int spokes = std::max(0, m.count);
    for (int k = 0; k < spokes; ++k) {
        const float a = 2 * kPi * float(k) / float(spokes);
        if (spokes >= 12) {
            // Laced wire spokes: alternately from each flange, leaving the hub off the radial.
            const float y = (k % 2 ? 1.f : -1.f) * hw * 0.75f;
            const float lead = ((k / 2) % 2 ? 1.f : -1.f) * 0.5f;
            const Vec2 wire(R * 0.022f);
            spoke(m, polar(a + lead, hub * 0.85f, y), polar(a, ri + depth * 0.25f, y * 0.15f), wire, wire);
        } else {
            spoke(m, polar(a, hub * 0.8f, 0), polar(a, ri + depth * 0.3f, 0), {R * 0.24f, hw * 0.9f},
                  {R * 0.12f, hoopHalf * 1.4f});
        }
    }
}

void buildTube(Mesh& m) {
    const int segs = std::max(3, m.segments);
    const float r0 = m.size.x * 0.5f, r1 = std::max(0.f, m.topRadius), h = m.size.y * 0.5f;
    const Vec2 n = glm::normalize(Vec2(2 * h, r0 - r1));
    revolve(m, {{r0, -h, n, 0}, {r1, h, n, 1}}, segs);
    if (r1 > 0) disc(m, r1, h, true, segs);
    disc(m, r0, -h, false, segs);
}

void buildShell(Mesh& m) {
    const int segs = std::max(8, m.segments);
    const int stacks = std::max(4, segs / 2);
    const Vec3 h = m.size * 0.5f;
    const float e1 = std::clamp(m.roundness.x, 0.05f, 4.f), e2 = std::clamp(m.roundness.y, 0.05f, 4.f);
    const float taper = std::clamp(m.taper, -0.95f, 0.95f);
    // theta runs round the cross-section from the top, phi from the back (-z) to the front.
    auto at = [&](float theta, float phi) {
        const float ring = signedPow(std::cos(phi), e2);
        const float z = h.z * signedPow(std::sin(phi), e2);
        const float u = (z / h.z + 1) * 0.5f;
        const float s = taper >= 0 ? 1 - taper * u : 1 + taper * (1 - u);
        return Vec3(h.x * s * ring * signedPow(std::sin(theta), e1), h.y * s * ring * signedPow(std::cos(theta), e1),
                    z);
    };
    const std::uint32_t base = std::uint32_t(m.vertices.size());
    const float d = 1e-3f;
    for (int j = 0; j <= stacks; ++j) {
        const float phi = -kPi * 0.5f + kPi * float(j) / float(stacks);
        for (int i = 0; i <= segs; ++i) {
            const float theta = 2 * kPi * float(i) / float(segs);
            const Vec3 p = j == 0 ? Vec3(0, 0, -h.z) : j == stacks ? Vec3(0, 0, h.z) : at(theta, phi);
            Vec3 n = glm::cross(at(theta, phi + d) - at(theta, phi - d), at(theta + d, phi) - at(theta - d, phi));
            if (j == 0 || j == stacks || glm::dot(n, n) < 1e-16f) n = Vec3(0, 0, j * 2 < stacks ? -1.f : 1.f);
            add(m.vertices, p, glm::normalize(n), {float(i) / float(segs), float(j) / float(stacks)});
        }
    }
    const int cols = segs + 1;
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < segs; ++i) {
            std::uint32_t a = base + std::uint32_t(j * cols + i), b = a + 1;
            std::uint32_t c = a + std::uint32_t(cols), e = c + 1;
            if (j > 0) tri(m.indices, a, c, b);
            if (j + 1 < stacks) tri(m.indices, b, c, e);
        }
    }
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
            case Mesh::Shape::RoundedBox: buildRoundedBox(mesh); break;
            case Mesh::Shape::Tyre: buildTyre(mesh); break;
            case Mesh::Shape::Rim: buildRim(mesh); break;
            case Mesh::Shape::Tube: buildTube(mesh); break;
            case Mesh::Shape::Shell: buildShell(mesh); break;
            case Mesh::Shape::Custom: break;
        }
        computeTangents(mesh.vertices, mesh.indices);
    }
    return !mesh.vertices.empty() && mesh.indices.size() >= 3;
}

MeshPtr mergeMeshes(const std::vector<MeshPiece>& pieces, const std::string& name) {
    auto out = std::make_shared<Mesh>();
    out->name = name;
    int subMeshes = 0;
    for (const MeshPiece& p : pieces) subMeshes = std::max(subMeshes, p.subMesh + 1);
    for (int sub = 0; sub < subMeshes; ++sub) {
        Mesh::SubMesh run{std::uint32_t(out->indices.size()), 0};
        for (const MeshPiece& p : pieces) {
            if (p.subMesh != sub || !p.mesh || !buildMeshGeometry(*p.mesh)) continue;
            const glm::mat3 toNormal = glm::transpose(glm::inverse(glm::mat3(p.transform)));
            // A mirroring transform turns the triangles inside out unless their order flips too.
            const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
            const auto base = std::uint32_t(out->vertices.size());
            for (MeshVertex v : p.mesh->vertices) {
                v.position = Vec3(p.transform * Vec4(v.position, 1));
                v.normal = glm::normalize(toNormal * v.normal);
                out->vertices.push_back(v);
            }
            for (std::size_t k = 0; k + 2 < p.mesh->indices.size(); k += 3) {
                const std::uint32_t a = p.mesh->indices[k], b = p.mesh->indices[k + 1], c = p.mesh->indices[k + 2];
                if (mirrored) tri(out->indices, base + a, base + c, base + b);
                else tri(out->indices, base + a, base + b, base + c);
            }
        }
        run.indexCount = std::uint32_t(out->indices.size()) - run.firstIndex;
        out->subMeshes.push_back(run);
    }
    computeTangents(out->vertices, out->indices);
    return out;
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
