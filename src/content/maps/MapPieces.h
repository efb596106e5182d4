#pragma once
// What a map lays on its terrain: pieces along a heading (whoops, kickers, tables, doubles,
// step-ups, stairs, free profiles), props, and the boundary wall, gathered by material so the
// builder merges each material into one drawn mesh and one collider.
#include <map>
#include <string>
#include <vector>

#include "content/maps/MapData.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "ride/Circuit.h"

namespace dl::mapdata {

// Shapes to merge, by material: all of them drawn, the solid ones collide too. Boxes collide as
// boxes, exact against wheels; other solid shapes as one triangle mesh per material.
struct Batches {
    struct Box {
        Vec3 size, position;
        Quat rotation;
    };
    std::map<std::string, std::vector<MeshPiece>> drawn, solid;
    std::map<std::string, std::vector<Box>> boxes;
    void add(const std::string& material, MeshPtr mesh, const Mat4& at, bool collides) {
        drawn[material].push_back({mesh, at, 0});
        if (collides) solid[material].push_back({mesh, at, 0});
    }
    void addBox(const std::string& material, const Vec3& size, const Mat4& at, bool collides, bool shown = true) {
        if (shown) drawn[material].push_back({Mesh::box(size), at, 0});
        if (collides) boxes[material].push_back({size, Vec3(at[3]), glm::quat_cast(glm::mat3(at))});
    }
};

// A quad facing `outward`, whatever order its corners came in.
void face(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward);

// The "pieces", "props" and "boundary" members, added to `out`; the pieces laid along the first
// track's line also to `onLine`, when given.
void readPieces(const DataValue& root, const Materials& mats, const Terrain& terrain, Batches& out,
                std::vector<Circuit::Piece>* onLine = nullptr);
void readProps(const DataValue& root, const Materials& mats, const Terrain& terrain, Batches& out);
void readBoundary(const DataValue& root, const Materials& mats, const Terrain& t, Batches& out);

}  // namespace dl::mapdata
