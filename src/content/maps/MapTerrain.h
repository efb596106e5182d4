#pragma once
// The terrain's ground: its painted colours and its drawn grid, and the hash the props' scatter
// shares with the paint's grain.
#include <cstdint>

#include "content/maps/MapData.h"
#include "platform/render/Mesh.h"

namespace dl::mapdata {

// A repeatable value in 0..1 for a grid cell and a seed.
float hash2(int x, int z, std::uint32_t seed);

TexturePtr paintTerrain(const Terrain& t, const Materials& mats);
MeshPtr terrainMesh(const Terrain& t);

}  // namespace dl::mapdata
