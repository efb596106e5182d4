/*
 * Builds the geometry of the mesh shapes and checks it from the vertices and indices alone:
 * winding, normals, size, taper, merging. A shape starts as a description from a Mesh factory or
 * from mergeMeshes, and the tests call buildMeshGeometry on it before they measure vertex
 * positions or normals. The helper table shapes() feeds the general test, which welds vertices by
 * place to see whether a surface is closed. The later tests then compare single shapes with
 * numbers worked out from their parameters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace dl {
namespace {

// `closed` marks a surface that encloses a volume. It turns on the volume and edge checks, which
// an open sheet such as the terrain cannot meet, since its border edges have a triangle on one
// side only.
struct ShapeCase {
    const char* name;
    MeshPtr mesh;
    bool closed;
};

std::vector<ShapeCase> shapes() {
    return {
        {"box", Mesh::box({1, 2, 3}), true},
        {"cylinder", Mesh::cylinder(0.4f, 1.5f, 12), true},
        {"sphere", Mesh::sphere(0.5f, 16), true},
        {"capsule", Mesh::capsule(0.3f, 2.0f, 12), true},
        {"short capsule", Mesh::capsule(0.5f, 0.6f, 12), true},  // height below two radii: a sphere
        {"torus", Mesh::torus(1.0f, 0.25f, 16), true},
        {"terrain", Mesh::terrain(10, 20, 8, [](float x, float z) { return std::sin(x) + 0.3f * z; }), false},
        {"rounded box", Mesh::roundedBox({1, 2, 3}, 0.2f, 3), true},
        {"rounded box, bevel to the thinnest side", Mesh::roundedBox({0.4f, 2, 3}, 0.2f, 2), true},
        {"rounded box, no bevel", Mesh::roundedBox({1, 2, 3}, 0, 3), true},
        {"knobbly tyre", Mesh::tyre(0.45f, 0.12f, 0.28f, 0.03f, 24), true},
        {"street tyre", Mesh::tyre(0.3f, 0.16f, 0.2f, 0.02f, 0), true},
        {"wire-spoked rim", Mesh::rim(0.28f, 0.1f, 0.05f, 32, 0.03f), true},
        {"cast rim", Mesh::rim(0.2f, 0.12f, 0.05f, 5, 0.02f), true},
        {"tapered tube", Mesh::tube(0.05f, 0.03f, 0.8f, 12), true},
        {"tube to a point", Mesh::tube(0.05f, 0, 0.3f, 12), true},
        {"round shell", Mesh::shell({0.3f, 0.2f, 0.5f}, {1, 1}, 0, 16), true},
        {"boxy tapered shell", Mesh::shell({0.3f, 0.2f, 0.5f}, {0.3f, 0.5f}, 0.4f, 16), true},
    };
}

// Vertices at the same place (seams carry duplicates for their UVs) count as one.
using Key = std::tuple<long, long, long>;
// Rounds to a grid of 0.1 mm, so 0.3 and 0.30001 both become 3000. Whole numbers also make -0 and
// 0 the same key, which the exact comparison in the map needs.
Key weld(const Vec3& p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

TEST(MeshGeometry, ShapesAreWellFormed) {
    for (auto& c : shapes()) {
        SCOPED_TRACE(c.name);
        Mesh& m = *c.mesh;
        ASSERT_TRUE(buildMeshGeometry(m));
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // This comes before the loops below, which index the vertices without a check of their
        // own.
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (auto& v : m.vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            ASSERT_NEAR(glm::length(Vec3(v.tangent)), 1.0f, 1e-4f);
            // Normal and tangent must be perpendicular as well as of length one; the tangent's
            // fourth component is left out of all three checks.
            ASSERT_NEAR(glm::dot(v.normal, Vec3(v.tangent)), 0.0f, 1e-3f);
        }
        // Every triangle winds round the way its normals point, and none is degenerate.
        std::map<std::pair<Key, Key>, int> directed;
        for (std::size_t k = 0; k < m.indices.size(); k += 3) {
            const auto &a = m.vertices[m.indices[k]], &b = m.vertices[m.indices[k + 1]],
                       &d = m.vertices[m.indices[k + 2]];
            // The cross product's length is twice the triangle's area and its direction follows
            // the winding, so one value serves both the degenerate check and the facing check.
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << k / 3;
            // The three normals are summed because on a curved surface they differ from corner to
            // corner, and the face has to agree with them taken together.
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << k / 3;
            Key ka = weld(a.position), kb = weld(b.position), kd = weld(d.position);
            // Edges are counted by place and direction, not by index. Two triangles that meet at a
            // seam use different vertices there, and by index their common edge would look like
            // two open ones.
            ++directed[{ka, kb}];
            ++directed[{kb, kd}];
            ++directed[{kd, ka}];
        }
        if (c.closed) {
            // Outward, not inside out: the enclosed volume comes out positive.
            double volume = 0;
            // The sum is six times the enclosed volume: for the 1 × 2 × 3 box it is 36. A shape
            // wound inwards gives the same size with a minus sign.
            for (std::size_t k = 0; k < m.indices.size(); k += 3)
                volume += glm::dot(
                    m.vertices[m.indices[k]].position,
                    glm::cross(m.vertices[m.indices[k + 1]].position, m.vertices[m.indices[k + 2]].position));
            EXPECT_GT(volume, 0);
            // Closed and consistently wound: each edge once each way.
            for (auto& [edge, count] : directed) {
                // A second use in the same direction would mean a flipped neighbour or a doubled
                // triangle.
                ASSERT_EQ(count, 1);
                // Looked up with find, since operator[] would insert the missing edge into the map
                // while the loop is walking it.
                auto back = directed.find({edge.second, edge.first});
                ASSERT_NE(back, directed.end());
            }
        }
    }
}

TEST(MeshGeometry, SizesMatchTheDescription) {
    struct Case {
        MeshPtr mesh;
        // Full width, height and depth. The torus with radii 1 and 0.25 measures 2 × (1 + 0.25) =
        // 2.5 across and 2 × 0.25 = 0.5 high.
        Vec3 extent;
        float tolerance = 0.01f;
    } cases[] = {
        {Mesh::box({1, 2, 3}), {1, 2, 3}},
        {Mesh::cylinder(0.4f, 1.5f, 64), {0.8f, 1.5f, 0.8f}},
        {Mesh::sphere(0.5f, 64), {1, 1, 1}},
        {Mesh::capsule(0.3f, 2.0f, 64), {0.6f, 2.0f, 0.6f}},
        {Mesh::torus(1.0f, 0.25f, 64), {2.5f, 0.5f, 2.5f}},
        {Mesh::terrain(10, 20, 4, [](float, float) { return 1.5f; }), {10, 0, 20}},
        {Mesh::roundedBox({1, 2, 3}, 0.3f, 4), {1, 2, 3}},
        // Knob tops stand at the tyre's radius, each a few degrees wide.
        {Mesh::tyre(0.45f, 0.12f, 0.28f, 0.03f, 24, 48), {0.9f, 0.12f, 0.9f}, 0.015f},
        {Mesh::tyre(0.3f, 0.16f, 0.2f, 0.02f, 0, 64), {0.6f, 0.16f, 0.6f}},
        {Mesh::rim(0.28f, 0.1f, 0.05f, 32, 0.03f, 64), {0.56f, 0.1f, 0.56f}},
        {Mesh::tube(0.05f, 0.02f, 0.8f, 64), {0.1f, 0.8f, 0.1f}},
        {Mesh::shell({0.3f, 0.2f, 0.5f}, {0.5f, 0.8f}, 0, 64), {0.3f, 0.2f, 0.5f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.mesh->name);
        ASSERT_TRUE(buildMeshGeometry(*c.mesh));
        // Starting with the bounds inside out lets the first vertex set both of them.
        Vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : c.mesh->vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(hi[k] - lo[k], c.extent[k], c.tolerance) << "axis " << k;
        // Centred on the node (the flat terrain sits at its height).
        EXPECT_NEAR(lo.x + hi.x, 0, 1e-4f);
        // The sum of the bounds is twice the centre. Height is left out because the terrain here
        // lies at 1.5, not around 0.
        EXPECT_NEAR(lo.z + hi.z, 0, 1e-4f);
    }
}

TEST(MeshGeometry, RoundedBoxEdgesAreRoundedToTheBevel) {
    auto m = Mesh::roundedBox({1, 1, 1}, 0.25f, 4);
    ASSERT_TRUE(buildMeshGeometry(*m));
    for (auto& v : m->vertices) {
        // Every point lies the bevel's radius out from the inner box, along its normal.
        Vec3 inner = glm::clamp(v.position, Vec3(-0.25f), Vec3(0.25f));
        // The inner box reaches 0.5 - 0.25 = 0.25 from the centre. A point (0.5, 0.1, 0) on a flat
        // side clamps to (0.25, 0.1, 0), which is 0.25 away, and points on edges and corners must
        // give the same. A length well above zero is also what makes the normalize in the next
        // check meaningful.
        EXPECT_NEAR(glm::length(v.position - inner), 0.25f, 1e-4f);
        EXPECT_LT(glm::length(glm::normalize(v.position - inner) - v.normal), 1e-3f);
    }
}

TEST(MeshGeometry, TaperedShapesNarrowTowardsTheirEnd) {
    // Gives the largest |x| among the vertices within 0.02 of `at` along the axis, or 0 when none
    // lies there. Only vertices count, so the places asked for must have a ring of them close by.
    auto widthNear = [](Mesh& m, int axis, float at) {
        float w = 0;
        for (auto& v : m.vertices)
            if (std::abs(v.position[axis] - at) < 0.02f) w = std::max(w, std::abs(v.position.x));
        return w;
    };
    auto tube = Mesh::tube(0.05f, 0.02f, 1.0f, 16);
    ASSERT_TRUE(buildMeshGeometry(*tube));
    // The first radius belongs to the end at -y and the second to the end at +y.
    EXPECT_NEAR(widthNear(*tube, 1, -0.5f), 0.05f, 1e-4f);
    EXPECT_NEAR(widthNear(*tube, 1, 0.5f), 0.02f, 1e-4f);
    // A forward taper of 0.5 leaves the front half of the shell narrower than its back half.
    auto shell = Mesh::shell({0.4f, 0.2f, 1.0f}, {0.5f, 0.5f}, 0.5f, 32);
    ASSERT_TRUE(buildMeshGeometry(*shell));
    EXPECT_LT(widthNear(*shell, 2, 0.3f), 0.8f * widthNear(*shell, 2, -0.3f));
}

TEST(MeshGeometry, TyreKnobsStandOnTheTread) {
    // Knobs lift the tread from radius - depth up to the radius; a slick tyre has none.
    auto radii = [](Mesh& m) {
        std::vector<float> r;
        for (auto& v : m.vertices) r.push_back(std::hypot(v.position.x, v.position.z));
        return r;
    };
    auto knobbly = Mesh::tyre(0.45f, 0.12f, 0.28f, 0.04f, 20);
    auto slick = Mesh::tyre(0.45f, 0.12f, 0.28f, 0.04f, 0);
    ASSERT_TRUE(buildMeshGeometry(*knobbly));
    ASSERT_TRUE(buildMeshGeometry(*slick));
    int onTop = 0;
    for (float r : radii(*knobbly)) {
        EXPECT_LE(r, 0.4501f);
        EXPECT_GE(r, 0.2799f);
        // The tread between the knobs lies at 0.45 - 0.04 = 0.41, so the limit of 0.44 counts knob
        // tops alone.
        if (r > 0.44f) ++onTop;
    }
    // Four corners for each of the 20 knobs, at least 80 vertices.
    EXPECT_GE(onTop, 20 * 4) << "every knob has a top at the radius";
    float slickOuter = 0;
    for (float r : radii(*slick)) slickOuter = std::max(slickOuter, r);
    EXPECT_NEAR(slickOuter, 0.45f, 1e-4f);
    // A box takes 6 sides × 6 indices = 36, so the knobs must add more than 20 boxes' worth, 720
    // indices.
    EXPECT_GT(knobbly->indices.size(), slick->indices.size() + 20 * 6 * 6);
}

TEST(MeshGeometry, TerrainFollowsItsHeightsAndSlopes) {
    // A slope of 0.5 along x has the normal (-0.5, 1, 0) divided by its length, the root of 1.25,
    // so x is about -0.447. It holds at the border too, where a vertex has neighbours on one side
    // only.
    auto m = Mesh::terrain(8, 8, 8, [](float x, float) { return 0.5f * x; });
    ASSERT_TRUE(buildMeshGeometry(*m));
    for (auto& v : m->vertices) {
        EXPECT_NEAR(v.position.y, 0.5f * v.position.x, 1e-5f);
        // Rising towards +x: the normal leans towards -x.
        EXPECT_NEAR(v.normal.x, -0.5f / std::sqrt(1.25f), 1e-4f);
    }
}

TEST(MeshGeometry, MergedPiecesKeepTheirPlacesSubMeshesAndWinding) {
    const Mat4 right = glm::translate(Mat4(1.0f), Vec3(1, 0, 0));
    // Mirrored: a transform with a negative determinant must not turn the box inside out.
    const Mat4 left = glm::scale(glm::translate(Mat4(1.0f), Vec3(-1, 0, 0)), Vec3(-1, 1, 1));
    // The last value of a piece is its sub-mesh. The pieces are given out of order on purpose of
    // the check: the first box goes to sub-mesh 1, while the mirrored box and the tyre share
    // sub-mesh 0, which must still come first in the index list.
    auto merged = mergeMeshes({{Mesh::box({1, 1, 1}), right, 1},
                               {Mesh::box({1, 2, 1}), left, 0},
                               {Mesh::tyre(0.3f, 0.1f, 0.2f, 0.02f, 12), Mat4(1.0f), 0}},
                              "merged");
    ASSERT_EQ(merged->subMeshes.size(), 2u);
    EXPECT_EQ(merged->subMeshes[0].firstIndex, 0u);
    EXPECT_EQ(merged->subMeshes[1].firstIndex, merged->subMeshes[0].indexCount);
    // One box alone: 12 triangles of 3 indices.
    EXPECT_EQ(merged->subMeshes[1].indexCount, 36u);
    EXPECT_EQ(merged->indices.size(), std::size_t(merged->subMeshes[0].indexCount) + 36u);
    ASSERT_TRUE(buildMeshGeometry(*merged)) << "a merged mesh is drawn as it is";
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : merged->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    // The unit boxes stand at x = -1 and x = 1 and reach half a metre further. The top at 1 comes
    // from the box that is 2 high; the tyre lies inside these bounds.
    EXPECT_NEAR(lo.x, -1.5f, 1e-5f);
    EXPECT_NEAR(hi.x, 1.5f, 1e-5f);
    EXPECT_NEAR(hi.y, 1.0f, 1e-5f);
    const auto& v = merged->vertices;
    const auto& idx = merged->indices;
    // The mirrored box is the one at risk here: flipping x reverses its winding, so merging has to
    // turn its triangles round to match the normals.
    for (std::size_t k = 0; k < idx.size(); k += 3) {
        Vec3 face = glm::cross(v[idx[k + 1]].position - v[idx[k]].position,
                               v[idx[k + 2]].position - v[idx[k]].position);
        ASSERT_GT(glm::dot(face, v[idx[k]].normal + v[idx[k + 1]].normal + v[idx[k + 2]].normal), 0)
            << "triangle " << k / 3;
    }
}

TEST(MeshGeometry, CustomMeshesAreLeftAlone) {
    Mesh m;
    // With neither a shape nor vertices of its own there is nothing to build, and the call says
    // so.
    EXPECT_FALSE(buildMeshGeometry(m));
    m.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}};
    m.indices = {0, 1, 2};
    ASSERT_TRUE(buildMeshGeometry(m));
    EXPECT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.vertices[1].position, Vec3(0, 1, 0));
}

}  // namespace
}  // namespace dl
