#pragma once
// The terrain's ground: its painted colours and its drawn grid, and the hash the props' scatter
// shares with the paint's grain.
#include <cstdint>
#include <string>
#include <vector>

#include "content/maps/MapData.h"
#include "platform/render/Mesh.h"

namespace dl::mapdata {

// A repeatable value in 0..1 for a grid cell and a seed.
float hash2(int x, int z, std::uint32_t seed);

// Which material wins each texel of the paint: an index into `names`, rows as the texture's.
struct PaintedMaterials {
    std::vector<std::string> names;
    std::vector<std::uint8_t> cells;
    int width = 0, height = 0;
};

// `painted`, when given, is filled with the material under each texel.
TexturePtr paintTerrain(const Terrain& t, const Materials& mats, PaintedMaterials* painted = nullptr);
MeshPtr terrainMesh(const Terrain& t);

}  // namespace dl::mapdata
