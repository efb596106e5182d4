#pragma once
// What the wheels meet on a map: each material's ground kind, from its name (the maps' files name
// their materials after what they are), and the map's GroundSurfaces from its materials and paint.
#include <string>

#include "content/maps/MapData.h"
#include "content/maps/MapTerrain.h"
#include "ride/GroundSurface.h"

namespace dl {

class Collider;
class Node;

// A name none of the lists holds goes by its colour: green is growth, grey is made, brown is earth.
Surface surfaceKindOf(const std::string& materialName, const Vec4& color);

void addGroundSurfaces(Node& map, const mapdata::Materials& mats, const mapdata::Terrain& terrain,
                       const mapdata::PaintedMaterials& painted, const Collider* terrainCollider);

}  // namespace dl
