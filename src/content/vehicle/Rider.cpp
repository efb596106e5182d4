#include "content/vehicle/Rider.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/vehicle/RiderBody.h"
#include "platform/anim/Constraints.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MergedModel.h"
#include "platform/render/MeshRenderer.h"
#include "rider/MotoAnimController.h"
#include "rider/MotoProceduralIKHandler.h"
#include "rider/MotoRagdollJointImitation.h"
#include "vehicle/trickmov.h"

namespace dl {

namespace {

constexpr float kRagdollScale = 1.0f / 1.16f;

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
    {bones::left.arm, 2, false, {0.10f, 0.32f, 0.10f}, {0, -0.16f, 0}, {-100, 100, 70, 80}},
    {bones::left.foreArm, 1.5f, false, {0.09f, 0.38f, 0.09f}, {0, -0.19f, 0}, {-140, 0, 10, 10}},
    {bones::right.arm, 2, false, {0.10f, 0.32f, 0.10f}, {0, -0.16f, 0}, {-100, 100, 70, 80}},
    {bones::right.foreArm, 1.5f, false, {0.09f, 0.38f, 0.09f}, {0, -0.19f, 0}, {-140, 0, 10, 10}},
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
    for (const riderbody::BoneDef& b : riderbody::bones()) {
        Node* parent = b.parent ? made.at(b.parent) : root.get();
        Node* n = parent->createChild(b.name);
        n->transform().setLocalPosition(b.position * scale);
        made[b.name] = n;
    }
    if (meshes) {
        const riderbody::Model& model = riderbody::model(scale);
        std::map<riderbody::Paint, MaterialPtr> materials;
        std::vector<MeshRenderer*> parts;
        for (std::size_t i = 0; i < riderbody::meshes().size(); ++i) {
            const riderbody::MeshDef& m = riderbody::meshes()[i];
            auto& mat = materials[m.paint];
            if (!mat) mat = std::make_shared<Material>(riderbody::paintName(m.paint), riderbody::colourOf(look, m.paint));
            Node* n = made.at(m.bone)->createChild(m.name);
            n->transform().setLocalPosition(m.position * scale);
            n->transform().setLocalEulerAngles(m.rotation);
            parts.push_back(n->addComponent<MeshRenderer>(model.meshes[i], mat));
        }
        if (model.model) {
            std::vector<Node*> bones;
            for (const riderbody::BoneDef& b : riderbody::bones()) bones.push_back(made.at(b.name));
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

// Where the chest target sits in the hip target's parent frame for the hands to reach `grip` from
// a rider on `seat`: over the spine's base, tipped 20 degrees forward at the least, further for a
// low, far bar (a sport bike's takes the rider down over the tank).
Vec3 chestTargetFor(const Vec3& seat, const Vec3& grip) {
    const Quat frame = quatFromEuler(trickmov::normalPose().targets[4].rotation);
    const Quat hips = quatFromEuler(20, 0, 0);  // the hip target's own tip
    // The spine's base above the hips, the reach of its two upper links, the shoulder joint on
    // the chest, and the arm's reach short of straight.
    const Vec3 base = hips * Vec3(0, 0.10f, 0);
    const float links = 0.235f;
    const Vec3 shoulder{0.18f, 0.12f, 0};
    constexpr float reach = 0.62f;
    Vec3 target = base + hips * Vec3(0, links, 0);
    for (float pitch = 20; pitch <= 60; pitch += 2) {
        target = base + quatFromEuler(pitch, 0, 0) * Vec3(0, links, 0);
        const Vec3 at = seat + frame * (target + hips * Vec3(0, shoulder.y, 0));
        if (glm::length(Vec3(std::abs(grip.x) - shoulder.x, grip.y - at.y, grip.z - at.z)) < reach) break;
    }
    return target;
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
    if (mount.leftPeg && mount.rightPeg) {
        // Spread and shifted so the riding pose's ankles land on the pegs.
        const Vec3 right = vehicleRoot.transform().inverseTransformPoint(mount.rightPeg->transform().position()) - frame;
        const Vec3 left = vehicleRoot.transform().inverseTransformPoint(mount.leftPeg->transform().position()) - frame;
        const Vec3 foot = trickmov::normalPose().targets[0].position;
        const Vec3 spread{(right.x - left.x) / (2 * foot.x), 1, 1};
        legs->transform().setLocalScale(spread);
        legs->transform().setLocalPosition((left + right) * 0.5f - legTurn * Vec3(0, foot.y, foot.z));
    }
    // Start in the normal pose; trickmov rewrites these every frame tick on the ride.
    const char* names[5] = {"pied", "rodillad", "piei", "rodillai", "cadera"};
    std::map<std::string, Node*> t;
    for (int i = 0; i < 5; ++i) {
        const auto& place = trickmov::normalPose().targets[i];
        t[names[i]] = addTarget(i < 4 ? *legs : *targets, names[i], place.position, place.rotation);
    }
    Node* hipTarget = addTarget(*t["cadera"], "HipIKTarget", {0, 0, 0}, {20, 0, 0});
    // Where the upper chest sits when the hips tip forward with the hip target.
    const Vec3 gripFrom = mount.rightGrip
                              ? vehicleRoot.transform().inverseTransformPoint(mount.rightGrip->transform().position())
                              : mount.grips;
    const Vec3 chestUp = chestTargetFor(mount.seat, gripFrom);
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
