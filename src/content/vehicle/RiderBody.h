#pragma once
// The rider's body as drawn: the skeleton's bones in their rest pose, the rounded meshes each bone
// carries and the paints they wear, and the one merged model every rider of a size shares (the
// ride, the garage, the room's copies and the thrown body all draw from it).
#include <functional>
#include <string>
#include <vector>

#include "content/vehicle/Rider.h"
#include "platform/render/MergedModel.h"
#include "platform/render/Mesh.h"

namespace dl::riderbody {

enum class Paint { Jersey, Pants, Helmet, Stripe, Strap, Lens, Gloves, Boots, Soles };

struct BoneDef {
    const char* name;
    const char* parent;  // null: the skeleton root
    Vec3 position;       // local, metres, before scaling
};
// Standing rest pose, facing +z, arms hanging, left at -x; parents before their children.
const std::vector<BoneDef>& bones();

struct MeshDef {
    std::string bone;
    const char* name;
    std::function<MeshPtr(float)> mesh;  // by scale
    Vec3 position;
    Paint paint;
    Vec3 rotation{0, 0, 0};
};
const std::vector<MeshDef>& meshes();

Vec4 colourOf(const RiderLook& look, Paint p);
const char* paintName(Paint p);

// The meshes at one scale, made once, and merged into one model whose bones are bones() in order.
struct Model {
    std::vector<MeshPtr> meshes;  // one per meshes() entry
    MergedModelPtr model;
};
const Model& model(float scale);

}  // namespace dl::riderbody
