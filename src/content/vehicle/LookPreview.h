#pragma once
// "LookPreview": the vehicle of "numbie" standing on a floor, seen three quarters from the front,
// for pictures of every kind (scripts/render-vehicles.sh). A kind without a template stands as its
// look alone.
namespace dl {

class World;

void buildLookPreview(World& world);

}  // namespace dl
