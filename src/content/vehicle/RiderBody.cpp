/*
 * Describes the rider's body as two tables, a skeleton of bones and a list of meshes hung on them,
 * and bakes both into merged models. Table lengths are in unscaled units, and the scale comes in
 * only when a mesh or model is built. The skeleton builder in Rider.cpp walks the bone table to
 * make nodes, then pairs each entry of the mesh table with the mesh at the same index in the
 * cached model. Bone indices and mesh indices therefore both rest on table order, which the tables
 * and the model must share.
 */
#include "content/vehicle/RiderBody.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>

#include "content/common/Shapes.h"
#include "platform/render/MeshBuilder.h"

namespace dl::riderbody {

namespace {

// Places a mesh in its bone's frame, turning it first and then moving it. Only the offset takes
// the scale k, so callers pass unscaled positions: {0, 0.068, 0.185} at k = 0.5 moves by {0,
// 0.034, 0.0925}, with the angle unchanged.
Mat4 at(Vec3 p, float k, Vec3 euler = {0, 0, 0}) {
    return glm::translate(Mat4(1.0f), p * k) * glm::mat4_cast(quatFromEuler(euler));
}

// A rounded block of the body: round across (roundness x) and along (y).
MeshPtr blob(Vec3 size, float k, Vec2 roundness = {0.5f, 0.5f}, float taper = 0) {
    // Roundness and taper are passed on unscaled, so a block keeps its proportions at every k.
    return Mesh::shell(size * k, roundness, taper, 12);
}

// Both end sizes and the length take the same k, so a limb still spans its joints when the
// skeleton shrinks with it.
MeshPtr limb(float bottom, float top, float length, float k) {
    return shapes::taperedCapsule(bottom * k, top * k, length * k);
}

// Shell, chin bar and the peak on the brow are one mesh, so the helmet colour tints all three.
MeshPtr helmet(float k) {
    // The shell has no transform and so sets the frame: the chin bar and peak are placed relative
    // to its centre, not to the head bone.
    return mergeMeshes({{Mesh::shell(Vec3(0.27f, 0.28f, 0.31f) * k, {1, 1}, 0, 18)},
                        {Mesh::shell(Vec3(0.20f, 0.10f, 0.15f) * k, {1, 1}, 0.3f, 12), at({0, -0.08f, 0.06f}, k)},
                        // Its back edge sunk in the shell above the visor, the front tipped up.
                        {Mesh::shell(Vec3(0.22f, 0.02f, 0.17f) * k, {0.3f, 0.5f}, 0.15f, 16),
                         at({0, 0.068f, 0.185f}, k, {-8, 0, 0})}},
                       "Helmet");
}

// Round the hand's bone, which is the palm (what holds the grip), the cuff up the wrist.
MeshPtr glove(float k) {
    return mergeMeshes({{Mesh::roundedBox(Vec3(0.075f, 0.10f, 0.09f) * k, 0.028f * k, 1), at({0, 0, 0.005f}, k)},
                        {Mesh::tube(0.047f * k, 0.052f * k, 0.06f * k, 12), at({0, 0.065f, 0}, k)}},
                       "Glove");
}

}  // namespace

// Each position is relative to the parent bone, so heights add up along a chain: the head sits
// 0.10 + 0.12 + 0.12 + 0.16 + 0.08 = 0.58 above the hips. A parent must come before its children,
// because buildRiderSkeleton looks it up with at(), which throws when the node is not made yet.
const std::vector<BoneDef>& bones() {
    static const std::vector<BoneDef> defs = {
        {dl::bones::hips, nullptr, {0, 0, 0}},
        {dl::bones::spine, dl::bones::hips, {0, 0.10f, 0}},
        {dl::bones::spine1, dl::bones::spine, {0, 0.12f, 0}},
        {dl::bones::spine2, dl::bones::spine1, {0, 0.12f, 0}},
        {dl::bones::neck, dl::bones::spine2, {0, 0.16f, 0}},
        {dl::bones::head, dl::bones::neck, {0, 0.08f, 0}},
        {dl::bones::left.shoulder, dl::bones::spine2, {-0.05f, 0.12f, 0}},
        {dl::bones::left.arm, dl::bones::left.shoulder, {-0.13f, 0, 0}},
        {dl::bones::left.foreArm, dl::bones::left.arm, {0, -0.32f, 0}},
        {dl::bones::left.hand, dl::bones::left.foreArm, {0, -0.335f, 0}},
        {dl::bones::right.shoulder, dl::bones::spine2, {0.05f, 0.12f, 0}},
        {dl::bones::right.arm, dl::bones::right.shoulder, {0.13f, 0, 0}},
        {dl::bones::right.foreArm, dl::bones::right.arm, {0, -0.32f, 0}},
        {dl::bones::right.hand, dl::bones::right.foreArm, {0, -0.335f, 0}},
        {dl::bones::left.upLeg, dl::bones::hips, {-0.10f, -0.06f, 0}},
        {dl::bones::left.leg, dl::bones::left.upLeg, {0, -0.43f, 0}},
        {dl::bones::left.foot, dl::bones::left.leg, {0, -0.42f, 0}},
        {dl::bones::left.toeBase, dl::bones::left.foot, {0, -0.06f, 0.13f}},
        {dl::bones::right.upLeg, dl::bones::hips, {0.10f, -0.06f, 0}},
        {dl::bones::right.leg, dl::bones::right.upLeg, {0, -0.43f, 0}},
        {dl::bones::right.foot, dl::bones::right.leg, {0, -0.42f, 0}},
        {dl::bones::right.toeBase, dl::bones::right.foot, {0, -0.06f, 0.13f}},
    };
    return defs;
}

// Entries hold a builder that takes the scale, not a finished mesh, so one table serves the
// mounted rider and the smaller ragdoll. Positions stay unscaled here; whoever reads them
// multiplies by the scale.
const std::vector<MeshDef>& meshes() {
    namespace b = dl::bones;
    static const std::vector<MeshDef> defs = [] {
        // The torso from the seat up: hips wider than the waist, the chest widest at the shoulders.
        std::vector<MeshDef> d = {
            {b::hips, "Pelvis", [](float k) { return blob({0.33f, 0.18f, 0.22f}, k, {0.45f, 0.55f}); },
             {0, -0.02f, -0.01f}, Paint::Pants},
            {b::spine, "Belly", [](float k) { return blob({0.28f, 0.18f, 0.19f}, k, {0.7f, 0.7f}); }, {0, 0.04f, 0},
             Paint::Jersey},
            // Stood up along the spine, narrowing from the shoulders to the waist.
            {b::spine1, "Torso", [](float k) { return Mesh::shell(Vec3(0.38f, 0.21f, 0.42f) * k, {0.7f, 0.45f}, -0.3f, 14); },
             {0, 0.10f, 0}, Paint::Jersey, {-90, 0, 0}},
            {b::spine2, "Chest", [](float k) { return blob({0.42f, 0.15f, 0.23f}, k, {0.6f, 0.6f}); },
             {0, 0.09f, 0}, Paint::Jersey},
            {b::neck, "Collar", [](float k) { return limb(0.05f, 0.048f, 0.12f, k); }, {0, 0.04f, 0}, Paint::Jersey},
            {b::head, "Helmet", helmet, {0, 0.09f, 0}, Paint::Helmet},
            // Over the crown from brow to nape: the helmet's design.
            {b::head, "HelmetStripe", [](float k) { return Mesh::shell(Vec3(0.07f, 0.293f, 0.323f) * k, {1, 1}, 0, 14); },
             {0, 0.09f, 0}, Paint::Stripe},
            {b::head, "GoggleStrap", [](float k) { return Mesh::torus(0.141f * k, 0.012f * k, 16); }, {0, 0.085f, 0},
             Paint::Strap},
            {b::head, "GoggleLens", [](float k) { return blob({0.19f, 0.065f, 0.05f}, k, {0.6f, 0.6f}); },
             {0, 0.085f, 0.138f}, Paint::Lens},
        };
        // Both sides use the same offsets. The mirroring lies in the bone table, where the
        // shoulders, arms and upper legs have opposite x.
        for (const dl::bones::Side& side : {b::left, b::right}) {
            d.push_back({side.arm, "Shoulder", [](float k) { return Mesh::sphere(0.068f * k, 12); }, {0, -0.01f, 0},
                         Paint::Jersey});
            d.push_back({side.arm, "UpperArm", [](float k) { return limb(0.05f, 0.06f, 0.36f, k); }, {0, -0.155f, 0},
                         Paint::Jersey});
            d.push_back({side.foreArm, "Forearm", [](float k) { return limb(0.04f, 0.05f, 0.31f, k); },
                         {0, -0.14f, 0}, Paint::Jersey});
            d.push_back({side.hand, "Glove", glove, {0, 0, 0}, Paint::Gloves});
            // The knee is 0.43 below this bone, so the capsule sits at half that, 0.215. Its
            // length of 0.49 exceeds the bone's, which covers the gap when the joints bend.
            d.push_back({side.upLeg, "Thigh", [](float k) { return limb(0.062f, 0.08f, 0.49f, k); },
                         {0, -0.215f, 0}, Paint::Pants});
            d.push_back({side.leg, "Shin", [](float k) { return limb(0.058f, 0.066f, 0.22f, k); }, {0, -0.09f, 0},
                         Paint::Pants});
            d.push_back({side.leg, "Boot", [](float k) { return Mesh::tube(0.066f * k, 0.074f * k, 0.26f * k, 14); },
                         {0, -0.30f, 0}, Paint::Boots});
            d.push_back({side.foot, "BootFoot",
                         [](float k) { return blob({0.11f, 0.10f, 0.27f}, k, {0.55f, 0.6f}, 0.2f); },
                         {0, -0.03f, 0.06f}, Paint::Boots});
            // With the box centred here, its underside is 0.08 + 0.0125 = 0.0925 below the ankle.
            // That is close to kAnkleOverSole (0.09) in RiderAnchors.cpp, which sets the ankle
            // above a peg, so change the two together.
            d.push_back({side.foot, "Sole",
                         [](float k) { return Mesh::box(Vec3(0.112f, 0.025f, 0.28f) * k); },
                         {0, -0.08f, 0.06f}, Paint::Soles});
        }
        return d;
    }();
    return defs;
}

// A paint without a case comes out white. A new Paint needs a case here and a name in paintName.
Vec4 colourOf(const RiderLook& l, Paint p) {
    switch (p) {
        case Paint::Jersey: return l.jersey;
        case Paint::Pants: return l.pants;
        case Paint::Helmet: return l.helmet;
        case Paint::Stripe: return l.helmetStripe;
        case Paint::Strap: return l.goggleStrap;
        case Paint::Lens: return l.goggleLens;
        case Paint::Gloves: return l.gloves;
        case Paint::Boots: return l.boots;
        case Paint::Soles: return l.soles;
    }
    return {1, 1, 1, 1};
}

// Indexed by the enum's value with no range check, so the names must stand in the order of the
// Paint enumerators.
const char* paintName(Paint p) {
    static const char* names[] = {"RiderJersey",       "RiderPants",       "RiderHelmet",
                                  "RiderHelmetStripe", "RiderGoggleStrap", "RiderGoggleLens",
                                  "RiderGloves",       "RiderBoots",       "RiderSoles"};
    return names[static_cast<int>(p)];
}

// Builds the meshes and merged model once per scale and keeps them for the life of the program.
// The returned reference outlives the lock because std::map does not move its entries when others
// are added. The key is the exact float, so the rider at 1 and the ragdoll at 1/1.16 get an entry
// each.
const Model& model(float scale) {
    static std::mutex lock;
    static std::map<float, Model> made;
    // Held through the whole build, so a second caller for the same scale waits instead of getting
    // a half-filled entry.
    std::lock_guard<std::mutex> guard(lock);
    auto [it, fresh] = made.try_emplace(scale);
    if (!fresh) return it->second;
    Model& out = it->second;
    std::map<Paint, MaterialPtr> paints;
    std::vector<ModelPart> parts;
    const auto& skeleton = bones();
    for (const MeshDef& def : meshes()) {
        // Kept in table order, since buildRiderSkeleton reads meshes[i] for the i-th MeshDef.
        out.meshes.push_back(def.mesh(scale));
        // Parts with the same paint share one material. The default RiderLook colours it, as the
        // cache key holds no look; buildRiderSkeleton makes materials in the rider's own colours
        // for its separate renderers.
        auto& paint = paints[def.paint];
        if (!paint) paint = std::make_shared<Material>(paintName(def.paint), colourOf(RiderLook{}, def.paint));
        ModelPart part;
        // The index follows the order of bones(), the same order in which buildRiderSkeleton lists
        // the nodes it binds. A name missing from the table would give skeleton.size(), one past
        // the last bone.
        part.bone = int(std::find_if(skeleton.begin(), skeleton.end(),
                                     [&](const BoneDef& bone) { return def.bone == bone.name; }) -
                        skeleton.begin());
        // Must match the local position and rotation buildRiderSkeleton gives the mesh's node, or
        // the merged body would differ from the separate parts.
        part.fromBone = at(def.position, scale, def.rotation);
        part.mesh = out.meshes.back();
        part.materials = {paint};
        parts.push_back(std::move(part));
    }
    // Far riders gathered as coarsely as far vehicles: their limbs are small bones.
    out.model = MergedModel::build("rider", int(skeleton.size()), std::move(parts), 0.08f * scale);
    return out;
}

}  // namespace dl::riderbody
