#include "content/vehicle/Rider.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/anim/Constraints.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MergedModel.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "rider/MotoAnimController.h"
#include "rider/MotoProceduralIKHandler.h"
#include "rider/MotoRagdollJointImitation.h"
#include "vehicle/trickmov.h"

namespace dl {

namespace {

constexpr float kRagdollScale = 1.0f / 1.16f;

enum class Paint { Jersey, Pants, Helmet, Stripe, Strap, Lens, Gloves, Boots, Soles };

struct BoneDef {
    const char* name;
    const char* parent;  // null: the skeleton root
    Vec3 position;       // local, metres, before scaling
};

// Standing rest pose, facing +z, arms hanging. Left is -x.
const BoneDef kBones[] = {
    {bones::hips, nullptr, {0, 0, 0}},
    {bones::spine, bones::hips, {0, 0.10f, 0}},
    {bones::spine1, bones::spine, {0, 0.12f, 0}},
    {bones::spine2, bones::spine1, {0, 0.12f, 0}},
    {bones::neck, bones::spine2, {0, 0.16f, 0}},
    {bones::head, bones::neck, {0, 0.08f, 0}},
    {bones::left.shoulder, bones::spine2, {-0.05f, 0.12f, 0}},
    {bones::left.arm, bones::left.shoulder, {-0.13f, 0, 0}},
    {bones::left.foreArm, bones::left.arm, {0, -0.29f, 0}},
    {bones::left.hand, bones::left.foreArm, {0, -0.27f, 0}},
    {bones::right.shoulder, bones::spine2, {0.05f, 0.12f, 0}},
    {bones::right.arm, bones::right.shoulder, {0.13f, 0, 0}},
    {bones::right.foreArm, bones::right.arm, {0, -0.29f, 0}},
    {bones::right.hand, bones::right.foreArm, {0, -0.27f, 0}},
    {bones::left.upLeg, bones::hips, {-0.10f, -0.06f, 0}},
    {bones::left.leg, bones::left.upLeg, {0, -0.43f, 0}},
    {bones::left.foot, bones::left.leg, {0, -0.42f, 0}},
    {bones::left.toeBase, bones::left.foot, {0, -0.06f, 0.13f}},
    {bones::right.upLeg, bones::hips, {0.10f, -0.06f, 0}},
    {bones::right.leg, bones::right.upLeg, {0, -0.43f, 0}},
    {bones::right.foot, bones::right.leg, {0, -0.42f, 0}},
    {bones::right.toeBase, bones::right.foot, {0, -0.06f, 0.13f}},
};

struct MeshDef {
    std::string bone;
    const char* name;
    std::function<MeshPtr(float)> mesh;  // by scale
    Vec3 position;
    Paint paint;
    Vec3 rotation{0, 0, 0};
};

MeshPtr box(Vec3 s, float k) { return Mesh::box(s * k); }

const std::vector<MeshDef>& meshDefs() {
    static const std::vector<MeshDef> defs = [] {
        std::vector<MeshDef> d = {
            {bones::hips,
             "Pelvis",
             [](float k) {
                 return box({0.30f, 0.16f, 0.20f}, k);
             },
             {0, 0, 0},
             Paint::Pants},
            {bones::spine,
             "Belly",
             [](float k) {
                 return box({0.28f, 0.14f, 0.19f}, k);
             },
             {0, 0.06f, 0},
             Paint::Jersey},
            {bones::spine1,
             "Torso",
             [](float k) {
                 return box({0.32f, 0.22f, 0.21f}, k);
             },
             {0, 0.10f, 0},
             Paint::Jersey},
            {bones::spine2,
             "Chest",
             [](float k) {
                 return box({0.36f, 0.16f, 0.22f}, k);
             },
             {0, 0.08f, 0},
             Paint::Jersey},
            {bones::neck,
             "Collar",
             [](float k) { return Mesh::cylinder(0.05f * k, 0.10f * k); },
             {0, 0.03f, 0},
             Paint::Jersey},
            // Shell and chin bar one mesh, so the helmet colour is one renderer's tint.
            {bones::head,
             "Helmet",
             [](float k) {
                 return mergeMeshes(
                     {{Mesh::sphere(0.145f * k)},
                      {box({0.17f, 0.08f, 0.10f}, k), glm::translate(Mat4(1.0f), Vec3(0, -0.09f, 0.10f) * k)}},
                     "Helmet");
             },
             {0, 0.09f, 0},
             Paint::Helmet},
            {bones::head,
             "Peak",
             [](float k) {
                 return box({0.20f, 0.02f, 0.14f}, k);
             },
             {0, 0.20f, 0.13f},
             Paint::Stripe,
             {-12, 0, 0}},
            {bones::head,
             "GoggleStrap",
             [](float k) { return Mesh::torus(0.146f * k, 0.018f * k); },
             {0, 0.10f, 0},
             Paint::Strap},
            {bones::head,
             "GoggleLens",
             [](float k) {
                 return box({0.17f, 0.06f, 0.03f}, k);
             },
             {0, 0.10f, 0.14f},
             Paint::Lens},
        };
        for (const bones::Side& side : {bones::left, bones::right}) {
            d.push_back({side.arm,
                         "UpperArm",
                         [](float k) { return Mesh::capsule(0.055f * k, 0.29f * k); },
                         {0, -0.145f, 0},
                         Paint::Jersey});
            d.push_back({side.foreArm,
                         "Forearm",
                         [](float k) { return Mesh::capsule(0.048f * k, 0.27f * k); },
                         {0, -0.135f, 0},
                         Paint::Jersey});
            d.push_back({side.hand,
                         "Glove",
                         [](float k) {
                             return box({0.07f, 0.11f, 0.09f}, k);
                         },
                         {0, -0.05f, 0},
                         Paint::Gloves});
            d.push_back({side.upLeg,
                         "Thigh",
                         [](float k) { return Mesh::capsule(0.075f * k, 0.43f * k); },
                         {0, -0.215f, 0},
                         Paint::Pants});
            d.push_back({side.leg,
                         "Shin",
                         [](float k) { return Mesh::capsule(0.06f * k, 0.24f * k); },
                         {0, -0.10f, 0},
                         Paint::Pants});
            d.push_back({side.leg,
                         "Boot",
                         [](float k) { return Mesh::cylinder(0.068f * k, 0.26f * k); },
                         {0, -0.30f, 0},
                         Paint::Boots});
            d.push_back({side.foot,
                         "BootFoot",
                         [](float k) {
                             return box({0.10f, 0.09f, 0.26f}, k);
                         },
                         {0, -0.03f, 0.06f},
                         Paint::Boots});
            d.push_back({side.foot,
                         "Sole",
                         [](float k) {
                             return box({0.105f, 0.02f, 0.27f}, k);
                         },
                         {0, -0.08f, 0.06f},
                         Paint::Soles});
        }
        return d;
    }();
    return defs;
}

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

const char* paintName(Paint p) {
    static const char* names[] = {"RiderJersey",       "RiderPants",       "RiderHelmet",
                                  "RiderHelmetStripe", "RiderGoggleStrap", "RiderGoggleLens",
                                  "RiderGloves",       "RiderBoots",       "RiderSoles"};
    return names[static_cast<int>(p)];
}

// The limbs' meshes at one scale, made once and shared by every rider of that size, and merged
// into one model whose bones are the skeleton's, in kBones order.
struct RiderModel {
    std::vector<MeshPtr> meshes;  // one per meshDefs() entry
    MergedModelPtr model;
};

const RiderModel& riderModel(float scale) {
    static std::mutex lock;
    static std::map<float, RiderModel> made;
    std::lock_guard<std::mutex> guard(lock);
    auto [it, fresh] = made.try_emplace(scale);
    if (!fresh) return it->second;
    RiderModel& out = it->second;
    std::map<Paint, MaterialPtr> paints;
    std::vector<ModelPart> parts;
    for (const MeshDef& def : meshDefs()) {
        out.meshes.push_back(def.mesh(scale));
        auto& paint = paints[def.paint];
        if (!paint) paint = std::make_shared<Material>(paintName(def.paint), colourOf(RiderLook{}, def.paint));
        ModelPart part;
        part.bone = int(
            std::find_if(std::begin(kBones), std::end(kBones), [&](const BoneDef& b) { return def.bone == b.name; }) -
            std::begin(kBones));
        part.fromBone = glm::translate(Mat4(1.0f), def.position * scale) * glm::mat4_cast(quatFromEuler(def.rotation));
        part.mesh = out.meshes.back();
        part.materials = {paint};
        parts.push_back(std::move(part));
    }
    // Far riders gathered as coarsely as far vehicles: their limbs are small bones.
    out.model = MergedModel::build("rider", int(std::size(kBones)), std::move(parts), 0.08f * scale);
    return out;
}

// Per limb of the thrown body: mass, collider, joint limits (low x, high x, y, z).
struct LimbDef {
    const char* bone;
    float mass;
    bool sphere;
    Vec3 size;  // box size, or sphere radius in x
    Vec3 center;
    Vec4 limits;  // hips: unused
};

const LimbDef kLimbs[] = {
    {bones::hips, 10, false, {0.30f, 0.18f, 0.20f}, {0, 0, 0}, {0, 0, 0, 0}},
    {bones::spine1, 12, false, {0.30f, 0.44f, 0.20f}, {0, 0.14f, 0}, {-25, 35, 20, 20}},
    {bones::head, 4, true, {0.15f, 0, 0}, {0, 0.09f, 0}, {-40, 40, 50, 30}},
    {bones::left.arm, 2, false, {0.10f, 0.29f, 0.10f}, {0, -0.145f, 0}, {-100, 100, 70, 80}},
    {bones::left.foreArm, 1.5f, false, {0.09f, 0.33f, 0.09f}, {0, -0.17f, 0}, {-140, 0, 10, 10}},
    {bones::right.arm, 2, false, {0.10f, 0.29f, 0.10f}, {0, -0.145f, 0}, {-100, 100, 70, 80}},
    {bones::right.foreArm, 1.5f, false, {0.09f, 0.33f, 0.09f}, {0, -0.17f, 0}, {-140, 0, 10, 10}},
    {bones::left.upLeg, 7, false, {0.14f, 0.43f, 0.14f}, {0, -0.215f, 0}, {-100, 40, 30, 40}},
    {bones::left.leg, 3.5f, false, {0.12f, 0.42f, 0.12f}, {0, -0.21f, 0}, {0, 130, 8, 8}},
    {bones::right.upLeg, 7, false, {0.14f, 0.43f, 0.14f}, {0, -0.215f, 0}, {-100, 40, 30, 40}},
    {bones::right.leg, 3.5f, false, {0.12f, 0.42f, 0.12f}, {0, -0.21f, 0}, {0, 130, 8, 8}},
};

Node* addTarget(Node& parent, const char* name, Vec3 position, Vec3 euler = {0, 0, 0}) {
    Node* n = parent.createChild(name);
    n->transform().setLocalPosition(position);
    n->transform().setLocalEulerAngles(euler);
    return n;
}

TwoBoneIKConstraint* addTwoBone(Node& rig, const char* name, Node& skeleton, const std::string& a, const std::string& b,
                                const std::string& c, Node* target, Node* hint) {
    auto* ik = rig.createChild(name)->addComponent<TwoBoneIKConstraint>();
    ik->root = skeleton.findDescendant(a);
    ik->mid = skeleton.findDescendant(b);
    ik->tip = skeleton.findDescendant(c);
    ik->target = target;
    ik->hint = hint;
    return ik;
}

}  // namespace

const std::vector<std::string>& bones::simulated() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& l : kLimbs) v.push_back(l.bone);
        return v;
    }();
    return names;
}

std::unique_ptr<Node> buildRiderSkeleton(const RiderLook& look, bool meshes, float scale) {
    auto root = Node::create("RiderSkeleton");
    std::map<std::string, Node*> made;
    for (auto& b : kBones) {
        Node* parent = b.parent ? made.at(b.parent) : root.get();
        Node* n = parent->createChild(b.name);
        n->transform().setLocalPosition(b.position * scale);
        made[b.name] = n;
    }
    if (meshes) {
        const RiderModel& model = riderModel(scale);
        std::map<Paint, MaterialPtr> materials;
        std::vector<MeshRenderer*> parts;
        for (std::size_t i = 0; i < meshDefs().size(); ++i) {
            const MeshDef& m = meshDefs()[i];
            auto& mat = materials[m.paint];
            if (!mat) mat = std::make_shared<Material>(paintName(m.paint), colourOf(look, m.paint));
            Node* n = made.at(m.bone)->createChild(m.name);
            n->transform().setLocalPosition(m.position * scale);
            n->transform().setLocalEulerAngles(m.rotation);
            parts.push_back(n->addComponent<MeshRenderer>(model.meshes[i], mat));
        }
        if (model.model) {
            std::vector<Node*> bones;
            for (const BoneDef& b : kBones) bones.push_back(made.at(b.name));
            root->addComponent<MergedRenderer>()->bind(model.model, bones, parts);
        }
    }
    return root;
}

std::unique_ptr<Node> buildRagdoll(World&, const RiderLook& look, const Vec3& seat) {
    auto body = buildRiderSkeleton(look, true, kRagdollScale);
    body->setName("RiderRagdoll");
    body->addComponent<MotoRagdollJointImitation>();
    Node* h = body->findChild(bones::hips);
    h->transform().setLocalPosition(seat * kRagdollScale);
    for (auto& l : kLimbs) {
        Node* n = h->findDescendant(l.bone);
        if (!n) continue;
        // Meshes stay, colliders do the bumping.
        if (l.sphere) {
            auto* c = n->addComponent<SphereCollider>();
            c->radius = l.size.x * kRagdollScale;
            c->center = l.center * kRagdollScale;
        } else {
            auto* c = n->addComponent<BoxCollider>();
            c->size = l.size * kRagdollScale;
            c->center = l.center * kRagdollScale;
        }
        auto* rb = n->addComponent<RigidBody>();
        rb->setMass(l.mass);
        rb->setAngularDrag(0.3f);
        if (n == h) continue;
        auto* j = n->addComponent<ConfigurableJoint>();
        j->connectedBody = n->parent()->getComponentInParent<RigidBody>();
        j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
        j->angularXMotion = j->angularYMotion = j->angularZMotion = JointMotion::Limited;
        j->lowAngularXLimit.limit = l.limits.x;
        j->highAngularXLimit.limit = l.limits.y;
        j->angularYLimit.limit = l.limits.z;
        j->angularZLimit.limit = l.limits.w;
    }
    h->setLayerRecursive(kRagdollLayer);
    // The toes and feet ride on the shins' bodies; give the boots a collider there.
    for (const char* foot : {bones::left.foot, bones::right.foot})
        if (Node* f = h->findDescendant(foot)) {
            auto* c = f->addComponent<BoxCollider>();
            c->size = Vec3(0.10f, 0.09f, 0.26f) * kRagdollScale;
            c->center = Vec3(0, -0.03f, 0.06f) * kRagdollScale;
        }
    return body;
}

RiderParts findRiderParts(Node& vehicleRoot) {
    RiderParts p;
    auto* anim = vehicleRoot.getComponentInChildren<MotoAnimController>(true);
    if (!anim) return p;
    p.anim = anim;
    p.character = &anim->node();
    p.lean = p.character->getComponent<MotoProceduralIKHandler>();
    p.targets = p.character->findChild("IKTargets");
    if (p.targets) {
        p.cadera = p.targets->findChild("cadera");
        p.pied = p.targets->findDescendant("pied");
        p.rodillad = p.targets->findDescendant("rodillad");
        p.piei = p.targets->findDescendant("piei");
        p.rodillai = p.targets->findDescendant("rodillai");
    }
    p.head = p.character->findDescendant(bones::head);
    p.firstPersonView = p.character->findDescendant("FirstPersonView");
    p.groundCheck = p.character->findDescendant("GroundCheck");
    p.ragdollTemplate = vehicleRoot.findChild("RagdollTemplate");
    p.animatedCopy = vehicleRoot.findChild("AnimatedRider");
    return p;
}

namespace {

// How far the first-person view on the rider's head looks down, and how wide it sees, for a rider
// on `seat` holding `grip` (both in the vehicle root's frame).
struct FirstPersonAim {
    float pitch = 24;
    float fieldOfView = 80;
};
FirstPersonAim firstPersonAim(const Vec3& seat, const Vec3& grip) {
    // Where the riding pose carries the eye: over and ahead of the hips, as the rider leans on
    // the bars.
    const Vec3 eye = seat + Vec3(0, 0.60f, 0.33f);
    const float down = std::atan2(eye.y - grip.y, grip.z - eye.z) * kRad2Deg;
    FirstPersonAim aim;
    // The grips a third of the way up from the picture's bottom edge, the road ahead above them;
    // a steep look (a rider low over the bars) sees wider.
    aim.pitch = std::clamp(down - 33, 10.0f, 36.0f);
    aim.fieldOfView = aim.pitch > 30 ? 85.0f : 80.0f;
    return aim;
}

}  // namespace

RiderParts attachRider(World& world, Node& vehicleRoot, MotoController& controller, const RiderMount& mount,
                       const RiderLook& look) {
    (void)world;
    // The trick pose table is written in a frame whose hip target sits at (0, 1.285, -0.295).
    const Vec3 frame = mount.seat - trickmov::normalPose().targets[4].position;

    Node* character = vehicleRoot.createChild("Rider");
    auto skeleton = buildRiderSkeleton(look, true);
    skeleton->findChild(bones::hips)->transform().setLocalPosition(mount.seat);
    Node* skel = character->addChild(std::move(skeleton));
    Node* hips = skel->findChild(bones::hips);

    Node* targets = character->createChild("IKTargets");
    targets->transform().setLocalPosition(frame);
    // The feet and knees hang in a frame turned about the hips, so every pose of the table keeps
    // its legs clear of the vehicle's floor.
    const Vec3 hipRest = trickmov::normalPose().targets[4].position;
    const Quat legTurn = quatFromEuler(-mount.legsForward, 0, 0);
    Node* legs = targets->createChild("Legs");
    legs->transform().setLocalPosition(hipRest - legTurn * hipRest);
    legs->transform().setLocalRotation(legTurn);
    // Start in the normal pose; trickmov rewrites these every frame tick on the ride.
    const char* names[5] = {"pied", "rodillad", "piei", "rodillai", "cadera"};
    std::map<std::string, Node*> t;
    for (int i = 0; i < 5; ++i) {
        const auto& place = trickmov::normalPose().targets[i];
        t[names[i]] = addTarget(i < 4 ? *legs : *targets, names[i], place.position, place.rotation);
    }
    Node* hipTarget = addTarget(*t["cadera"], "HipIKTarget", {0, 0, 0}, {20, 0, 0});
    // Where the upper chest sits when the hips tip forward with the hip target.
    const Vec3 chestUp = quatFromEuler(20, 0, 0) * Vec3(0, 0.34f, 0);
    Node* chestTarget = addTarget(*t["cadera"], "ChestIKTarget", chestUp, {20, 0, 0});
    Node* idleFoot = addTarget(*legs, "LeftFootIdle", {-0.36f, 0.07f, 0.05f});
    Node* idleKnee = addTarget(*legs, "LeftKneeIdle", {-0.36f, 0.7f, 0.35f});
    Node* headAim = addTarget(*targets, "HeadAim", {0, 1.75f, 6});
    Node* leftElbow = addTarget(*targets, "LeftElbowHint", {-0.55f, 1.35f, -0.25f});
    Node* rightElbow = addTarget(*targets, "RightElbowHint", {0.55f, 1.35f, -0.25f});

    // Grips: on the handlebar when there is one, so the hands steer with it.
    Node* gripParent = mount.handles ? mount.handles : &vehicleRoot;
    auto grip = [&](const char* name, Vec3 local) {
        Node* g = gripParent->createChild(name);
        g->transform().setPosition(vehicleRoot.transform().transformPoint(local));
        g->transform().setRotation(vehicleRoot.transform().rotation());
        return g;
    };
    Node* rightGrip = mount.rightGrip ? mount.rightGrip : grip("RightGrip", mount.grips);
    Node* leftGrip = mount.leftGrip ? mount.leftGrip : grip("LeftGrip", {-mount.grips.x, mount.grips.y, mount.grips.z});

    auto* rig = character->addComponent<Rig>();
    rig->skeletonRoot = hips;
    Node* rigNode = character->createChild("RigConstraints");
    Node* hipIK = rigNode->createChild("HipIK");
    auto* mp = hipIK->addComponent<MultiParentConstraint>();
    mp->constrainedObject = hips;
    mp->sources = {{hipTarget, 1}};
    addTwoBone(*rigNode, "ChestIK", *skel, bones::spine, bones::spine1, bones::spine2, chestTarget, nullptr);
    auto* idle = addTwoBone(*rigNode, "LeftFootIdleIK", *skel, bones::left.upLeg, bones::left.leg, bones::left.foot,
                            idleFoot, idleKnee);
    auto* peg = addTwoBone(*rigNode, "LeftFootIK", *skel, bones::left.upLeg, bones::left.leg, bones::left.foot,
                           t["piei"], t["rodillai"]);
    auto* right = addTwoBone(*rigNode, "RightFootIK", *skel, bones::right.upLeg, bones::right.leg, bones::right.foot,
                             t["pied"], t["rodillad"]);
    for (auto* leg : {idle, peg, right}) leg->setTargetRotationWeight(0);
    peg->setWeight(0);
    addTwoBone(*rigNode, "LeftHandIK", *skel, bones::left.arm, bones::left.foreArm, bones::left.hand, leftGrip,
               leftElbow)
        ->maintainTargetRotationOffset = true;
    addTwoBone(*rigNode, "RightHandIK", *skel, bones::right.arm, bones::right.foreArm, bones::right.hand, rightGrip,
               rightElbow)
        ->maintainTargetRotationOffset = true;
    Node* headIK = rigNode->createChild("HeadIK");
    auto* aim = headIK->addComponent<MultiAimConstraint>();
    aim->constrainedObject = skel->findDescendant(bones::head);
    aim->sources = {{headAim, 1}};
    aim->setWeight(0.7f);

    auto* anim = character->addComponent<MotoAnimController>();
    anim->hipIK = hipIK;
    anim->chestIK = rigNode->findChild("ChestIK");
    anim->leftFootIK = rigNode->findChild("LeftFootIK");
    anim->leftFootIdleIK = rigNode->findChild("LeftFootIdleIK");
    anim->headIK = headIK;
    anim->rig = rig;
    auto* lean = character->addComponent<MotoProceduralIKHandler>();
    lean->motoController = &controller;

    Node* head = skel->findDescendant(bones::head);
    Node* fpv = head->createChild("FirstPersonView");
    fpv->transform().setLocalPosition({0, 0.10f, 0.04f});
    const Vec3 gripAt = vehicleRoot.transform().inverseTransformPoint(rightGrip->transform().position());
    const FirstPersonAim view = firstPersonAim(mount.seat, gripAt);
    fpv->transform().setLocalEulerAngles({view.pitch, 0, 0});
    auto* cam = fpv->addComponent<Camera>();
    // The eye sits inside the helmet: the near plane clears its shell, peak and goggles, and no
    // more, so the hands on the grips half a metre off stay in view.
    cam->nearClip = 0.2f;
    cam->fieldOfView = view.fieldOfView;
    cam->depth = 2;
    Node* probe = head->createChild("GroundCheck");
    probe->transform().setLocalPosition({0, 0.09f, 0});

    // The copy the thrown body imitates: the same bones, no meshes, the simulated ones tagged.
    auto copy = buildRiderSkeleton(look, false);
    copy->setName("AnimatedRider");
    copy->setTag("AnimationToFollow");
    copy->findChild(bones::hips)->transform().setLocalPosition(mount.seat);
    for (auto& name : bones::simulated())
        if (Node* b = copy->findDescendant(name)) b->setTag("TrackedLimb");
    vehicleRoot.addChild(std::move(copy));

    // The thrown body's template: an empty holder at the rider that builds the body when copied.
    Node* holder = vehicleRoot.createChild("RagdollTemplate");
    const Vec3 seat = mount.seat;
    holder->setSourceTemplate(Template{"RiderRagdoll", [look, seat](World& w) { return buildRagdoll(w, look, seat); }});

    return findRiderParts(vehicleRoot);
}

}  // namespace dl
