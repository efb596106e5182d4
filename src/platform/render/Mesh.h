#pragma once
// Meshes are shared descriptions: a procedural shape with its parameters (the renderer builds and
// caches the triangles), or explicit triangles. Game code makes them with the factories below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace dl {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 tangent{1, 0, 0, 1};
};

struct Mesh {
    enum class Shape { Box, Cylinder, Sphere, Capsule, Torus, Terrain, RoundedBox, Tyre, Rim, Tube, Shell, Custom };
    Shape shape = Shape::Custom;
    std::string name;
    // Box: size. Cylinder: radius = size.x / 2, height = size.y, along local y.
    // Sphere: diameter size.x. Capsule: radius = size.x / 2, height = size.y, along y.
    // Torus: major radius size.x, minor radius size.y, in the local x-z plane... axis along y.
    // Terrain: extent size.x by size.z centred on the node, `resolution` cells a side, heights
    // from `height(x, z)` in the node's local coordinates.
    // RoundedBox: size, its edges rounded to radius `bevel` in `bevelSegments` steps.
    // Tyre: outer radius size.x / 2, width size.y, axle along y; the carcass runs from radius
    // `inner` (where it sits on the rim) out to the tread, and `count` knobs of height `depth`
    // stand on the tread (none: a smooth street tyre).
    // Rim: outer radius size.x / 2, width size.y, axle along y; a hoop of radial depth `depth`,
    // a hub of radius `inner` and `count` spokes: thin wire spokes from 12 up, cast ones below.
    // Tube: a cylinder along y tapering from radius size.x / 2 at the bottom to `topRadius` at the
    // top, height size.y.
    // Shell: a superellipsoid filling size, long axis along z; `roundness` x shapes the cross
    // section, y the length (1 round, towards 0 boxy, 2 diamond), and `taper` above 0 narrows it
    // towards +z (0.4: 60 % of the width and height at the front), below 0 towards -z.
    Vec3 size{1, 1, 1};
    int segments = 24;
    int resolution = 64;
    std::function<float(float x, float z)> height;
    float bevel = 0;
    int bevelSegments = 2;
    float inner = 0;
    float depth = 0;
    int count = 0;
    float topRadius = 0;
    Vec2 roundness{1, 1};
    float taper = 0;
    // Custom shapes, and the cache the renderer fills for procedural ones. Triangles wind so
    // that cross(b - a, c - a) points out of the front face.
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Runs of `indices` that take the renderer's material of the same number; none: the whole
    // mesh takes the first.
    struct SubMesh {
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    std::vector<SubMesh> subMeshes;
    // Bump after changing a mesh's vertices or indices so the renderer uploads them again.
    std::uint32_t version = 0;
    bool doubleSided = false;  // drawn without back-face culling

    // Sizes in metres; every shape is centred on its node and described with the fields above.
    static std::shared_ptr<Mesh> box(const Vec3& size = {1, 1, 1}) { return make(Shape::Box, "box", size); }
    // Axis along local y.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 24) {
        auto m = make(Shape::Cylinder, "cylinder", {radius * 2, height, radius * 2});
        m->segments = segments;
        return m;
    }
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 24) {
        auto m = make(Shape::Sphere, "sphere", Vec3(radius * 2));
        m->segments = segments;
        return m;
    }
    // Along local y; height runs end to end, the rounded caps included.
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 16) {
        auto m = make(Shape::Capsule, "capsule", {radius * 2, height, radius * 2});
        m->segments = segments;
        return m;
    }
    // Round the local y axis: majorRadius to the middle of the ring, minorRadius of the ring itself.
    static std::shared_ptr<Mesh> torus(float majorRadius, float minorRadius, int segments = 32) {
        auto m = make(Shape::Torus, "torus", {majorRadius, minorRadius, 0});
        m->segments = segments;
        return m;
    }
    // Edges rounded to radius bevel in bevelSegments steps.
    static std::shared_ptr<Mesh> roundedBox(const Vec3& size, float bevel, int bevelSegments = 2) {
        auto m = make(Shape::RoundedBox, "rounded box", size);
        m->bevel = bevel;
        m->bevelSegments = bevelSegments;
        return m;
    }
    // Axle along y; innerRadius is where it sits on the rim; 0 knobs: a smooth street tyre.
    static std::shared_ptr<Mesh> tyre(float radius, float width, float innerRadius, float treadDepth, int knobs,
                                      int segments = 32) {
        auto m = make(Shape::Tyre, "tyre", {radius * 2, width, radius * 2});
        m->inner = innerRadius;
        m->depth = treadDepth;
        m->count = knobs;
        m->segments = segments;
        return m;
    }
    // Axle along y; 12 spokes or more are thin wires, fewer are cast.
    static std::shared_ptr<Mesh> rim(float radius, float width, float hubRadius, int spokes, float hoopDepth,
                                     int segments = 32) {
        auto m = make(Shape::Rim, "rim", {radius * 2, width, radius * 2});
        m->inner = hubRadius;
        m->count = spokes;
        m->depth = hoopDepth;
        m->segments = segments;
        return m;
    }
    // Along y, from bottomRadius at the bottom to topRadius at the top.
    static std::shared_ptr<Mesh> tube(float bottomRadius, float topRadius, float height, int segments = 16) {
        auto m = make(Shape::Tube, "tube", {bottomRadius * 2, height, bottomRadius * 2});
        m->topRadius = topRadius;
        m->segments = segments;
        return m;
    }
    // Long axis along z; roundness and taper as described for Shell above.
    static std::shared_ptr<Mesh> shell(const Vec3& size, const Vec2& roundness, float taper = 0, int segments = 24) {
        auto m = make(Shape::Shell, "shell", size);
        m->roundness = roundness;
        m->taper = taper;
        m->segments = segments;
        return m;
    }
    // resolution cells a side; heightAt takes and gives node-local metres.
    static std::shared_ptr<Mesh> terrain(float sizeX, float sizeZ, int resolution,
                                         std::function<float(float, float)> heightAt) {
        auto m = make(Shape::Terrain, "terrain", {sizeX, 0, sizeZ});
        m->resolution = resolution;
        m->height = std::move(heightAt);
        return m;
    }

private:
    static std::shared_ptr<Mesh> make(Shape s, const char* n, const Vec3& size) {
        auto m = std::make_shared<Mesh>();
        m->shape = s;
        m->name = n;
        m->size = size;
        return m;
    }
};
using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace dl
