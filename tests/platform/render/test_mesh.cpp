/*
 * Builds the geometry of the ready-made shapes and checks it by its properties instead of stored
 * vertex lists. A shape comes from a Mesh factory and goes through buildMeshGeometry, after which
 * its vertices and indices can be read. The tests cover unit normals and tangents, winding, closed
 * surfaces, overall size and terrain slope, and that hand-filled meshes pass through unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/MeshBuilder.h"

namespace dl {
namespace {

struct ShapeCase {
    const char* name;
    MeshPtr mesh;
    // True when the surface has no border, so that each edge must be shared by two triangles. The
    // terrain is an open sheet and is excused from that check.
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
    };
}

// Vertices at the same place (seams carry duplicates for their UVs) count as one.
using Key = std::tuple<long, long, long>;
Key weld(const Vec3& p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

TEST(MeshGeometry, ShapesAreWellFormed) {
    for (auto& c : shapes()) {
        SCOPED_TRACE(c.name);
        Mesh& m = *c.mesh;
        ASSERT_TRUE(buildMeshGeometry(m));
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // These are assertions because the triangle loop below indexes the vertices directly and
        // would read out of bounds on a bad index.
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (auto& v : m.vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            ASSERT_NEAR(glm::length(Vec3(v.tangent)), 1.0f, 1e-4f);
            ASSERT_NEAR(glm::dot(v.normal, Vec3(v.tangent)), 0.0f, 1e-3f);
        }
        // Every triangle winds round the way its normals point, and none is degenerate.
        std::map<std::pair<Key, Key>, int> directed;
        for (std::size_t k = 0; k < m.indices.size(); k += 3) {
            const auto &a = m.vertices[m.indices[k]], &b = m.vertices[m.indices[k + 1]], &d = m.vertices[m.indices[k + 2]];
            // The length of this cross product is twice the triangle's area, and its direction
            // follows the winding. One value therefore serves both the degenerate check and the
            // facing check.
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << k / 3;
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << k / 3;
            Key ka = weld(a.position), kb = weld(b.position), kd = weld(d.position);
            ++directed[{ka, kb}];
            ++directed[{kb, kd}];
            ++directed[{kd, ka}];
        }
        if (c.closed) {
            // Closed and consistently wound: each edge once each way.
            for (auto& [edge, count] : directed) {
                ASSERT_EQ(count, 1);
                // Neighbouring triangles wound alike run along their shared edge in opposite
                // directions. A missing reverse means a hole, and a count of 2 above means a
                // flipped or doubled triangle.
                auto back = directed.find({edge.second, edge.first});
                ASSERT_NE(back, directed.end());
            }
        }
    }
}

TEST(MeshGeometry, SizesMatchTheDescription) {
    struct Case {
        MeshPtr mesh;
        Vec3 extent;
    } cases[] = {
        {Mesh::box({1, 2, 3}), {1, 2, 3}},
        {Mesh::cylinder(0.4f, 1.5f, 64), {0.8f, 1.5f, 0.8f}},
        {Mesh::sphere(0.5f, 64), {1, 1, 1}},
        {Mesh::capsule(0.3f, 2.0f, 64), {0.6f, 2.0f, 0.6f}},
        {Mesh::torus(1.0f, 0.25f, 64), {2.5f, 0.5f, 2.5f}},
        {Mesh::terrain(10, 20, 4, [](float, float) { return 1.5f; }), {10, 0, 20}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.mesh->name);
        ASSERT_TRUE(buildMeshGeometry(*c.mesh));
        // The box starts inside out, so the first vertex sets both corners.
        Vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : c.mesh->vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(hi[k] - lo[k], c.extent[k], 0.01f) << "axis " << k;
        // Centred on the node (the flat terrain sits at its height).
        EXPECT_NEAR(lo.x + hi.x, 0, 1e-4f);
        EXPECT_NEAR(lo.z + hi.z, 0, 1e-4f);
    }
}

TEST(MeshGeometry, TerrainFollowsItsHeightsAndSlopes) {
    // A plane of slope 0.5 has the same normal everywhere, (-0.5, 1, 0) / sqrt(1.25), so x is
    // about -0.447 at border vertices too.
    auto m = Mesh::terrain(8, 8, 8, [](float x, float) { return 0.5f * x; });
    ASSERT_TRUE(buildMeshGeometry(*m));
    for (auto& v : m->vertices) {
        EXPECT_NEAR(v.position.y, 0.5f * v.position.x, 1e-5f);
        // Rising towards +x: the normal leans towards -x.
        EXPECT_NEAR(v.normal.x, -0.5f / std::sqrt(1.25f), 1e-4f);
    }
}

TEST(MeshGeometry, CustomMeshesAreLeftAlone) {
    Mesh m;
    // With neither a shape nor vertices there is nothing to build, and the result is false. Once
    // filled by hand, the same mesh is accepted as it stands.
    EXPECT_FALSE(buildMeshGeometry(m));
    m.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}};
    m.indices = {0, 1, 2};
    ASSERT_TRUE(buildMeshGeometry(m));
    EXPECT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.vertices[1].position, Vec3(0, 1, 0));
}

}  // namespace
}  // namespace dl
