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
    enum class Shape { Box, Cylinder, Sphere, Capsule, Torus, Terrain, Custom };
    Shape shape = Shape::Custom;
    std::string name;
    // Box: size. Cylinder: radius = size.x / 2, height = size.y, along local y.
    // Sphere: diameter size.x. Capsule: radius = size.x / 2, height = size.y, along y.
    // Torus: major radius size.x, minor radius size.y, in the local x-z plane... axis along y.
    // Terrain: extent size.x by size.z centred on the node, `resolution` cells a side, heights
    // from `height(x, z)` in the node's local coordinates.
    Vec3 size{1, 1, 1};
    int segments = 24;
    int resolution = 64;
    std::function<float(float x, float z)> height;
    // Custom shapes, and the cache the renderer fills for procedural ones. Triangles wind so
    // that cross(b - a, c - a) points out of the front face.
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Bump after changing a mesh's vertices or indices so the renderer uploads them again.
    std::uint32_t version = 0;
    bool doubleSided = false;  // drawn without back-face culling

    static std::shared_ptr<Mesh> box(const Vec3& size = {1, 1, 1}) { return make(Shape::Box, "box", size); }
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
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 16) {
        auto m = make(Shape::Capsule, "capsule", {radius * 2, height, radius * 2});
        m->segments = segments;
        return m;
    }
    static std::shared_ptr<Mesh> torus(float majorRadius, float minorRadius, int segments = 32) {
        auto m = make(Shape::Torus, "torus", {majorRadius, minorRadius, 0});
        m->segments = segments;
        return m;
    }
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
