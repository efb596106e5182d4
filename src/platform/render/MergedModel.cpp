// Merging a model's parts per surface, and the far mesh made from them by gathering vertices into
// cells.
#include "platform/render/MergedModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace dl {

namespace {

// The material sub-mesh k of a part draws with, by the rule the renderer follows for any renderer.
const MaterialPtr& materialOf(const ModelPart& part, int k, bool hasSubMeshes) {
    // An empty slot falls back to slot 0, and an empty slot 0 to the shared default: with
    // materials {A, null}, sub-mesh 1 draws with A. The reference points into the part or at that
    // default, so it is good only while the part's list is unchanged.
    const MaterialPtr& first = part.materials.empty() || !part.materials[0] ? fallbackMaterial() : part.materials[0];
    if (!hasSubMeshes || std::size_t(k) >= part.materials.size() || !part.materials[std::size_t(k)]) return first;
    return part.materials[std::size_t(k)];
}

// Mean brightness of the main texture in linear light, 1 when there is no usable texture. The
// weights add up to 1, so a texture half black and half white gives 0.5. Alpha and the material's
// own colour are not counted. It reads every pixel, and build calls it for each piece.
float shadeOf(const Material& m) {
    const TexturePtr t = m.mainTexture();
    if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < std::size_t(t->width) * std::size_t(t->height) * 4)
        return 1;
    double sum = 0;
    const std::size_t n = std::size_t(t->width) * std::size_t(t->height);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* p = &t->rgba[i * 4];
        sum += 0.2126 * toLinear(p[0] / 255.f) + 0.7152 * toLinear(p[1] / 255.f) + 0.0722 * toLinear(p[2] / 255.f);
    }
    return float(sum / double(n));
}

// Where one piece's triangles went in the detailed level.
struct Span {
    // Both ranges are unbroken, because a piece is appended whole and shares no vertex with
    // another. copyPiece and gatherPiece rely on this when they turn an index into a position
    // within the piece.
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};

// Appends one run of a mesh, moved by `place`, and records in `span` where it went. `place` must
// be invertible, as the normals use its inverse.
void appendPiece(const Mesh& mesh, const Mesh::SubMesh& run, const Mat4& place, int piece, MergedModel::Level& out,
                 Span& span) {
    const glm::mat3 linear(place);
    // Normals need the inverse transpose to stay square to the surface under uneven scaling:
    // stretched by 2 along x, the normal (1, 1, 0) turns toward (0.5, 1, 0), not (2, 1, 0).
    // Tangents lie in the surface and take the plain matrix.
    const glm::mat3 toNormal = glm::transpose(glm::inverse(linear));
    // A mirroring transform turns triangles inside out. Swapping two corners and negating the
    // tangent's handedness undoes that, so culling and normal maps still work.
    const bool mirrored = glm::determinant(linear) < 0;
    span.firstVertex = std::uint32_t(out.vertices.size());
    span.firstIndex = std::uint32_t(out.indices.size());
    // Only the vertices the run uses, renumbered in the order met.
    std::unordered_map<std::uint32_t, std::uint32_t> used;
    const auto count = std::uint32_t(mesh.vertices.size());
    auto vertex = [&](std::uint32_t i) {
        // The number offered is the current vertex count, which is just where push_back will put a
        // new vertex. A vertex already met keeps its first number.
        auto [it, fresh] = used.try_emplace(i, std::uint32_t(out.vertices.size()));
        if (fresh) {
            MeshVertex v = mesh.vertices[i];
            v.position = Vec3(place * Vec4(v.position, 1));
            v.normal = glm::normalize(toNormal * v.normal);
            v.tangent = Vec4(glm::normalize(linear * Vec3(v.tangent)), mirrored ? -v.tangent.w : v.tangent.w);
            out.vertices.push_back(v);
            out.pieceOf.push_back(float(piece));
        }
        return it->second;
    };
    const std::size_t end = std::min<std::size_t>(std::size_t(run.firstIndex) + run.indexCount, mesh.indices.size());
    for (std::size_t k = run.firstIndex; k + 2 < end; k += 3) {
        const std::uint32_t a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
        // Checked before `vertex` is called, so a dropped triangle adds no vertices.
        if (a >= count || b >= count || c >= count) continue;
        const std::uint32_t ia = vertex(a), ib = vertex(b), ic = vertex(c);
        out.indices.insert(out.indices.end(), {ia, mirrored ? ic : ib, mirrored ? ib : ic});
    }
    span.vertexCount = std::uint32_t(out.vertices.size()) - span.firstVertex;
    span.indexCount = std::uint32_t(out.indices.size()) - span.firstIndex;
}

// The piece as built.
void copyPiece(const MergedModel::Level& from, const Span& span, MergedModel::Level& out) {
    // Indices are shifted from the source level to this one: with firstVertex 100 and 40 vertices
    // already in `out`, index 103 becomes 43.
    const auto base = std::uint32_t(out.vertices.size());
    out.vertices.insert(out.vertices.end(), from.vertices.begin() + span.firstVertex,
                        from.vertices.begin() + span.firstVertex + span.vertexCount);
    out.pieceOf.insert(out.pieceOf.end(), from.pieceOf.begin() + span.firstVertex,
                       from.pieceOf.begin() + span.firstVertex + span.vertexCount);
    for (std::uint32_t k = 0; k < span.indexCount; ++k)
        out.indices.push_back(from.indices[span.firstIndex + k] - span.firstVertex + base);
}

// The piece's vertices gathered into cells of `cell` metres: one position per cell, one normal per
// cell and direction (so edges stay sharp), triangles that fold or shrink to nothing dropped. With
// `keepUv`, vertices of a cell far apart in the texture (across a seam) stay apart too.
void gatherPiece(const MergedModel::Level& from, const Span& span, float cell, MergedModel::Level& out,
                 bool keepUv = false) {
    // An empty piece may have no vertex of its own, and the lookup of its piece number below needs
    // one.
    if (span.indexCount == 0) return;
    // Each axis gets 21 bits, and adding 2^20 makes negative cells positive. With cells of 0.1,
    // -0.05 floors to -1 and is stored as 1048575. Floor rather than truncation keeps the cells on
    // both sides of zero the same size. Positions must stay within 2^20 cells of the origin, or
    // the numbers wrap around.
    auto cellOf = [cell](const Vec3& p) {
        auto q = [cell](float v) { return std::uint64_t(std::int64_t(std::floor(v / cell)) + (1 << 20)) & 0x1fffff; };
        return q(p.x) | q(p.y) << 21 | q(p.z) << 42;
    };
    // Sorts a normal into one of 27 directions, each axis being -1, 0 or 1. The factor 1.4 lets a
    // diagonal count on both of its axes: 0.707 becomes 0.99 and rounds to 1. So (0, 1, 0) gives 9
    // + 6 + 1 = 16 and (0.707, 0.707, 0) gives 18 + 6 + 1 = 25.
    auto direction = [](const Vec3& n) {
        auto q = [](float v) { return int(std::lround(std::clamp(v * 1.4f, -1.f, 1.f))) + 1; };
        return q(n.x) * 9 + q(n.y) * 3 + q(n.z);
    };
    std::unordered_map<std::uint64_t, std::uint32_t> cells;
    std::vector<Vec3> cellSum;
    std::vector<float> cellCount;
    std::unordered_map<std::uint64_t, std::uint32_t> clusters;
    struct Cluster {
        std::uint32_t cell;
        Vec3 normal{0}, tangent{0};
        Vec2 uv{0};
        float count = 0, handedness = 1;
    };
    std::vector<Cluster> made;
    std::vector<std::uint32_t> clusterOf(span.vertexCount);
    for (std::uint32_t i = 0; i < span.vertexCount; ++i) {
        const MeshVertex& v = from.vertices[span.firstVertex + i];
        auto [c, freshCell] = cells.try_emplace(cellOf(v.position), std::uint32_t(cellSum.size()));
        if (freshCell) cellSum.push_back(Vec3(0)), cellCount.push_back(0);
        // Positions are averaged over the whole cell, not per cluster. The clusters on both sides
        // of a sharp edge or texture seam thus end at the same point and no crack opens between
        // them.
        cellSum[c->second] += v.position;
        cellCount[c->second] += 1;
        // Unique for each cell and direction, since a direction is below 27: cell 5 with direction
        // 16 gives 151.
        std::uint64_t key = std::uint64_t(c->second) * 27 + std::uint64_t(direction(v.normal));
        if (keepUv) {
            // Splits the texture into eighths: u = 0.30 falls in step 2. Twelve bits per axis mean
            // that the steps repeat after 512 tilings.
            auto q = [](float t) { return std::uint64_t(std::int64_t(std::floor(t * 8)) & 0xfff); };
            key = key << 24 | q(v.uv.x) << 12 | q(v.uv.y);
        }
        auto [k, fresh] = clusters.try_emplace(key, std::uint32_t(made.size()));
        if (fresh) made.push_back({c->second});
        Cluster& cl = made[k->second];
        cl.normal += v.normal;
        cl.tangent += Vec3(v.tangent);
        // Handedness cannot be averaged, so the last vertex gathered decides it.
        cl.handedness = v.tangent.w;
        cl.uv += v.uv;
        cl.count += 1;
        clusterOf[i] = k->second;
    }
    const auto base = std::uint32_t(out.vertices.size());
    const float piece = from.pieceOf[span.firstVertex];
    for (const Cluster& cl : made) {
        MeshVertex v;
        v.position = cellSum[cl.cell] / cellCount[cl.cell];
        const float len = glm::length(cl.normal);
        // Normals that cancel out or were zero to begin with have no direction to keep; up stands
        // in rather than a division by zero.
        v.normal = len > 1e-6f ? cl.normal / len : Vec3(0, 1, 0);
        v.uv = cl.uv / cl.count;
        // The mean tangent, square to the normal again, for a textured level's normal map.
        const Vec3 t = cl.tangent - v.normal * glm::dot(v.normal, cl.tangent);
        if (glm::length(t) > 1e-6f) v.tangent = Vec4(glm::normalize(t), cl.handedness);
        out.vertices.push_back(v);
        out.pieceOf.push_back(piece);
    }
    std::unordered_set<std::uint64_t> seen;
    for (std::uint32_t k = 0; k + 2 < span.indexCount; k += 3) {
        std::array<std::uint32_t, 3> orig, c;
        for (int j = 0; j < 3; ++j) {
            orig[j] = from.indices[span.firstIndex + k + std::uint32_t(j)];
            c[j] = clusterOf[orig[j] - span.firstVertex];
        }
        // Compares cells, not clusters: two clusters of one cell have different normals but the
        // same position, so a triangle using both has no area.
        if (made[c[0]].cell == made[c[1]].cell || made[c[1]].cell == made[c[2]].cell ||
            made[c[0]].cell == made[c[2]].cell)
            continue;
        auto at = [&](std::uint32_t i) { return out.vertices[base + i].position; };
        auto was = [&](std::uint32_t i) { return from.vertices[i].position; };
        const Vec3 now = glm::cross(at(c[1]) - at(c[0]), at(c[2]) - at(c[0]));
        const Vec3 before = glm::cross(was(orig[1]) - was(orig[0]), was(orig[2]) - was(orig[0]));
        // The cross products point along the old and the new face. A product of zero or less means
        // that moving the corners turned the triangle over or flattened it.
        if (glm::dot(now, before) <= 0) continue;
        // One copy of a triangle, whichever corner it starts from.
        const std::size_t first = std::size_t(std::min_element(c.begin(), c.end()) - c.begin());
        const std::uint64_t key = std::uint64_t(c[first]) << 42 | std::uint64_t(c[(first + 1) % 3]) << 21 |
                                  c[(first + 2) % 3];
        if (!seen.insert(key).second) continue;
        out.indices.insert(out.indices.end(), {base + c[0], base + c[1], base + c[2]});
    }
}

}  // namespace

// Splits the parts into pieces, one per sub-mesh, groups these by surface and builds the detailed
// level. The middle, simple and farthest levels are then derived from it, so it must be complete
// first. Returns null when no triangle is left. A `farDetail` of zero or less lets the model's
// size choose the cells.
std::shared_ptr<const MergedModel> MergedModel::build(std::string name, int bones, std::vector<ModelPart> parts,
                                                      float farDetail) {
    auto m = std::make_shared<MergedModel>();
    m->name = std::move(name);
    m->bones = std::max(bones, 0);
    m->parts = std::move(parts);
    m->boneBounds.assign(std::size_t(m->bones), Bounds{});

    // The pieces, and the surface each falls in: the first piece's material stands for it.
    std::vector<int> surfaceOf;
    std::vector<std::pair<const Material*, bool>> surfaceKeys;
    for (std::size_t p = 0; p < m->parts.size(); ++p) {
        ModelPart& part = m->parts[p];
        // Brought into range here, so the bone lookups further down need no check of their own.
        // With no bones it becomes 0, and no piece is made.
        part.bone = std::clamp(part.bone, 0, std::max(m->bones - 1, 0));
        // Written before the part can be skipped, so this list, `toBone` and `meshVersions` keep
        // one entry per part.
        m->firstPiece.push_back(int(m->pieces.size()));
        m->toBone.push_back(glm::inverse(part.fromBone));
        m->meshVersions.push_back(part.mesh ? part.mesh->version : 0);
        if (!part.mesh || !buildMeshGeometry(*part.mesh) || m->bones == 0) continue;
        const bool subs = !part.mesh->subMeshes.empty();
        const std::size_t runs = subs ? part.mesh->subMeshes.size() : 1;
        for (std::size_t k = 0; k < runs; ++k) {
            const MaterialPtr& mat = materialOf(part, int(k), subs);
            m->pieces.push_back({int(p), int(k), 0, shadeOf(*mat)});
            const bool twoSided = part.mesh->doubleSided;
            // Two-sided and one-sided pieces never share a surface, even with equal materials. The
            // comparison is always with the surface's first material, and what differs per part
            // does not split it.
            auto same = [&](const std::pair<const Material*, bool>& s) {
                return s.second == twoSided && s.first->sameSurface(*mat);
            };
            auto it = std::find_if(surfaceKeys.begin(), surfaceKeys.end(), same);
            if (it == surfaceKeys.end()) {
                surfaceKeys.emplace_back(mat.get(), twoSided);
                m->detailed.surfaces.push_back({mat, 0, 0, twoSided});
                it = surfaceKeys.end() - 1;
            }
            surfaceOf.push_back(int(it - surfaceKeys.begin()));
            m->pieces.back().surface = surfaceOf.back();
        }
    }
    // A closing entry, so that part p owns the pieces from firstPiece[p] up to firstPiece[p + 1].
    // Parts with 2, 0 and 1 pieces give 0, 2, 2, 3.
    m->firstPiece.push_back(int(m->pieces.size()));

    // The detailed level, surface after surface.
    std::vector<Span> spans(m->pieces.size());
    // Going through all the pieces once per surface puts each surface's triangles in one unbroken
    // index run. Pieces keep their numbers, though their vertices may lie in another order.
    for (std::size_t s = 0; s < m->detailed.surfaces.size(); ++s) {
        Surface& surface = m->detailed.surfaces[s];
        surface.firstIndex = std::uint32_t(m->detailed.indices.size());
        for (std::size_t i = 0; i < m->pieces.size(); ++i) {
            if (surfaceOf[i] != int(s)) continue;
            const ModelPart& part = m->parts[std::size_t(m->pieces[i].part)];
            const Mesh& mesh = *part.mesh;
            const Mesh::SubMesh whole{0, std::uint32_t(mesh.indices.size())};
            const Mesh::SubMesh& run = mesh.subMeshes.empty() ? whole
                                                              : mesh.subMeshes[std::size_t(m->pieces[i].subMesh)];
            appendPiece(mesh, run, part.fromBone, int(i), m->detailed, spans[i]);
        }
        surface.indexCount = std::uint32_t(m->detailed.indices.size()) - surface.firstIndex;
    }
    if (m->detailed.indices.empty()) return nullptr;

    // Each bone's pieces in a sphere.
    std::vector<Vec3> lo(std::size_t(m->bones), Vec3(1e30f)), hi(std::size_t(m->bones), Vec3(-1e30f));
    auto boneOf = [&](std::size_t vertex) {
        return std::size_t(m->parts[std::size_t(m->pieces[std::size_t(m->detailed.pieceOf[vertex])].part)].bone);
    };
    for (std::size_t v = 0; v < m->detailed.vertices.size(); ++v) {
        const std::size_t b = boneOf(v);
        lo[b] = glm::min(lo[b], m->detailed.vertices[v].position);
        hi[b] = glm::max(hi[b], m->detailed.vertices[v].position);
    }
    float largest = 0;
    for (std::size_t b = 0; b < lo.size(); ++b) {
        if (lo[b].x > hi[b].x) continue;
        m->boneBounds[b].center = (lo[b] + hi[b]) * 0.5f;
        // Half the box's diagonal reaches its corners, so the sphere holds every vertex: a box of
        // 2 × 2 × 1 has a diagonal of 3 and a radius of 1.5.
        m->boneBounds[b].radius = std::max(glm::length(hi[b] - lo[b]) * 0.5f, 1e-4f);
        largest = std::max(largest, m->boneBounds[b].radius * 2);
    }

    // `largest` is a diameter. At 1.6 the far cells are 0.04, the middle ones 0.02 and the
    // farthest 0.08; the floor of 0.002 keeps tiny models from getting needlessly fine cells.
    const float cell = farDetail > 0 ? farDetail : std::max(largest / 40, 0.002f);
    m->middleCell = cell / 2;
    auto isDecal = [&](std::size_t i) {
        return m->detailed.surfaces[std::size_t(surfaceOf[i])].material->getFloat("_ZOffset", 0) != 0;
    };
    // The middle level: each surface's pieces in cells half the far mesh's. Decals, pieces thinner
    // than a far cell (straps, bands: gathered, they would sink into what they lie on) and pieces
    // that would lose a fifth of their area (lights, bolts) as built.
    auto area = [](const Level& l, std::size_t firstIndex, std::size_t end) {
        // Sums twice the true area, which does not matter as the results are only compared with
        // each other.
        float sum = 0;
        for (std::size_t k = firstIndex; k + 2 < end; k += 3) {
            const Vec3 a = l.vertices[l.indices[k]].position, b = l.vertices[l.indices[k + 1]].position,
                       c = l.vertices[l.indices[k + 2]].position;
            sum += glm::length(glm::cross(b - a, c - a));
        }
        return sum;
    };
    for (std::size_t s = 0; s < m->detailed.surfaces.size(); ++s) {
        // A copy, to keep the material and sidedness; only the index range is set anew.
        Surface run = m->detailed.surfaces[s];
        run.firstIndex = std::uint32_t(m->middle.indices.size());
        for (std::size_t i = 0; i < m->pieces.size(); ++i) {
            if (surfaceOf[i] != int(s)) continue;
            Level& mid = m->middle;
            // Remembered so that a gathered piece found too small can be cut off the end again.
            const std::size_t vertices = mid.vertices.size(), indices = mid.indices.size();
            Vec3 low(1e30f), high(-1e30f);
            for (std::uint32_t v = spans[i].firstVertex; v < spans[i].firstVertex + spans[i].vertexCount; ++v) {
                low = glm::min(low, m->detailed.vertices[v].position);
                high = glm::max(high, m->detailed.vertices[v].position);
            }
            const Vec3 size = high - low;
            // The thinnest side of the piece's box decides: with far cells of 0.04, a strap 0.01
            // thick is copied as built.
            if (!isDecal(i) && std::min({size.x, size.y, size.z}) >= cell) {
                gatherPiece(m->detailed, spans[i], m->middleCell, mid, true);
                const float before = area(m->detailed, spans[i].firstIndex, spans[i].firstIndex + spans[i].indexCount);
                // A piece measuring 10 before must still measure at least 8. Below that, its
                // vertices, piece numbers and indices are all taken back, as leaving any of them
                // would break the level's numbering.
                if (area(mid, indices, mid.indices.size()) >= before * 0.8f) continue;
                mid.vertices.resize(vertices);
                mid.pieceOf.resize(vertices);
                mid.indices.resize(indices);
            }
            copyPiece(m->detailed, spans[i], mid);
        }
        run.indexCount = std::uint32_t(m->middle.indices.size()) - run.firstIndex;
        if (run.indexCount > 0) m->middle.surfaces.push_back(run);
    }
    // The far meshes: decals left out (they would fight the faces they lie on without their offset).
    auto gatherAll = [&](float size, Level& out) {
        for (bool twoSided : {false, true}) {
            Surface run{nullptr, std::uint32_t(out.indices.size()), 0, twoSided};
            for (std::size_t i = 0; i < m->pieces.size(); ++i) {
                const Surface& s = m->detailed.surfaces[std::size_t(surfaceOf[i])];
                if (s.doubleSided != twoSided || isDecal(i)) continue;
                gatherPiece(m->detailed, spans[i], size, out);
            }
            run.indexCount = std::uint32_t(out.indices.size()) - run.firstIndex;
            if (run.indexCount == 0) continue;
            // The address tells which level is being filled; only the simple level's two-sided
            // surface has its index noted. It is taken before the push, when the size equals the
            // index to come.
            if (twoSided && &out == &m->simple) m->simpleDoubleSidedSurface = int(out.surfaces.size());
            out.surfaces.push_back(run);
        }
    };
    gatherAll(cell, m->simple);
    gatherAll(cell * 2, m->farthest);
    return m;
}

// One instance for the whole program, made on first use. It is shared, so changing it would show
// wherever a material is missing.
const MaterialPtr& fallbackMaterial() {
    static const MaterialPtr m = std::make_shared<Material>("Default", Vec4(0.8f, 0.8f, 0.8f, 1));
    return m;
}

// Adds the stamps of `n` and its ancestors, `depth` nodes in all: a depth of 2 covers `n` and its
// parent. Zero or a negative depth gives 0, and the walk ends early at the root.
std::uint64_t chainStamp(const Node& n, int depth) {
    std::uint64_t sum = 0;
    const Node* at = &n;
    for (int i = 0; i < depth && at; ++i, at = at->parent()) sum += at->transform().stamp();
    return sum;
}

// Ties a model to the nodes and renderers of one instance. Renderers are matched to the model's
// parts by position, so both must be in the same order. Earlier states are thrown away, and a null
// model leaves no piece states.
void MergedRenderer::bind(MergedModelPtr m, const std::vector<Node*>& boneNodes,
                          const std::vector<MeshRenderer*>& renderers) {
    model = std::move(m);
    bones.assign(boneNodes.begin(), boneNodes.end());
    parts.assign(renderers.begin(), renderers.end());
    partStates.assign(parts.size(), PartState{});
    pieceStates.assign(model ? model->pieces.size() : 0, PieceState{});
    if (!model) return;
    for (std::size_t i = 0; i < parts.size() && i < model->parts.size(); ++i) {
        MeshRenderer* r = renderers[i];
        const std::size_t bone = std::size_t(model->parts[i].bone);
        const Node* boneNode = bone < boneNodes.size() ? boneNodes[bone] : nullptr;
        // A part without a renderer or a bone node keeps its default state.
        if (!r || !boneNode) continue;
        int depth = 0;
        const Node* n = &r->node();
        while (n && n != boneNode) ++depth, n = n->parent();
        PartState& s = partStates[i];
        // Steps from the renderer's node up to the bone, or -1 when the bone is not above it. For
        // a renderer two levels below, the depth is 2 and the stamp covers its node and the
        // parent. The bone itself is left out, so its own movement does not alter the stamp.
        s.depth = n ? depth : -1;
        s.bakedStamp = chainStamp(r->node(), s.depth);
    }
}

}  // namespace dl
