/*
 * Assembles a whole vehicle from its tuning: a root body with box collider and MotoController,
 * jointed wheels, optional suspension, handles, rider attachment points and controls.
 * buildVehicleRig works front to back, noting in a RigShapes where visible parts belong; once
 * those nodes exist it tries the kind's look file and otherwise has drawRigShapes fill them in.
 * The controller, the parts record and the button handlers all share raw pointers into the node
 * tree, whose ownership goes to the caller with the returned root.
 */
#include "content/vehicle/VehicleTemplates.h"

#include "content/common/Shapes.h"
#include "content/vehicle/VehicleControls.h"
#include "content/vehicle/VehicleLookHookup.h"
#include "content/vehicle/VehicleLooks.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Button.h"
#include "vehicle/MotoController.h"
#include "vehicle/gasmov.h"
#include "vehicle/kartpower.h"

namespace dl {

using namespace looks;

namespace {

// A jointed physics body: everything locked unless the caller frees it.
ConfigurableJoint* lockedJoint(Node& n, RigidBody* to) {
    auto* j = n.addComponent<ConfigurableJoint>();
    j->connectedBody = to;
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    j->angularXMotion = j->angularYMotion = j->angularZMotion = JointMotion::Locked;
    return j;
}

// The root, the suspension carriers and the wheels all get their bodies here, so they share one
// solver iteration count.
RigidBody* body(Node& n, float mass, float angularDrag) {
    auto* rb = n.addComponent<RigidBody>();
    rb->setMass(mass);
    rb->setAngularDrag(angularDrag);
    rb->setSolverIterations(12);
    return rb;
}

// Makes a sphere-collider wheel with its own body, jointed to the body `to`. `pos` is local to
// `parent`, so the caller has to give the offset in that node's space.
Node* physicsWheel(Node& parent, const std::string& name, const Vec3& pos, float radius, const VehicleTuning& t,
                   const PhysicsMaterialPtr& material, RigidBody* to, bool steered) {
    Node* w = parent.createChild(name);
    w->transform().setLocalPosition(pos);
    body(*w, t.wheelMass, t.wheelAngularDrag);
    auto* c = w->addComponent<SphereCollider>();
    c->radius = radius;
    c->material = material;
    auto* j = lockedJoint(*w, to);
    // Frees only the rotation about x, so the wheel can roll while its joint still holds it in
    // place and upright.
    j->angularXMotion = JointMotion::Free;
    // A steered wheel's turn comes from the ride step rewriting its rotation and joint axis.
    (void)steered;
    w->setLayer(kIgnoreRaycastLayer);
    return w;
}

// Where the rig's own shapes go when the kind has no look file (or its file is refused).
struct RigShapes {
    // fork and spring are set only for bikes, and arms only with suspension; drawRigShapes tests
    // these three for null before using them. The handles and the rear wheel are filled for each
    // layout and used untested.
    Node* fork = nullptr;
    float forkLegs = 0, forkReach = 0;  // from the head down and forward to the axle
    Node* arms = nullptr;               // the swing arm, reaching `toAxle` to the rear axle
    Vec3 toAxle{0, 0, 0};
    Node* handles = nullptr;
    float barWidth = 0;
    std::vector<Node*> frontWheels;
    Node* rearWheel = nullptr;
    Node* spring = nullptr;
};

// Draws the rig from built-in shapes at the nodes buildVehicleRig has recorded. It reads the grips
// from `parts`, so they must exist before the call on any layout but the kart.
void drawRigShapes(Node& visuals, const VehicleTuning& t, const RigShapes& s, VehicleParts& parts) {
    drawBody(visuals, t);
    for (Node* w : s.frontWheels)
        visualWheel(*w, "Wheel", {0, 0, 0}, t.frontRadius, t.frontTrack > 0 ? t.frontRadius * 0.9f : 0.12f);
    // A rear track means two drawn wheels on the one physics wheel, turning together with the axle
    // between them. A track of 0.8 puts them at x -0.4 and 0.4.
    if (t.rearTrack > 0) {
        visualWheel(*s.rearWheel, "RearVisualWheelLeft", {-t.rearTrack * 0.5f, 0, 0}, t.rearRadius, t.rearRadius);
        visualWheel(*s.rearWheel, "RearVisualWheelRight", {t.rearTrack * 0.5f, 0, 0}, t.rearRadius, t.rearRadius);
        shapes::part(*s.rearWheel, "Axle", Mesh::cylinder(0.03f, t.rearTrack), kSteel, {0, 0, 0}, {0, 0, 90});
    } else {
        visualWheel(*s.rearWheel, "RearVisualWheel", {0, 0, 0}, t.rearRadius, 0.14f);
    }
    if (s.arms) {
        // Each arm is a box as long as the pivot-to-axle distance, centred halfway and pitched to
        // point at the axle. buildVehicleRig supplies (0, -0.12, -0.55), which gives a length of
        // about 0.563 and a pitch of atan2(0.12, 0.55), about 12.3 degrees.
        const Vec3 a = s.toAxle;
        for (float x : {-0.09f, 0.09f})
            shapes::part(*s.arms, x < 0 ? "ArmLeft" : "ArmRight", Mesh::box({0.04f, 0.06f, glm::length(a)}), kSteel,
                         {x, a.y / 2, a.z / 2}, {std::atan2(-a.y, -a.z) * kRad2Deg, 0, 0});
    }
    if (t.layout == RigLayout::Kart) {
        shapes::part(*s.handles, "SteeringWheel", Mesh::torus(0.16f, 0.02f), kBlack, {0, 0, 0}, {90, 0, 0});
    } else {
        shapes::part(*s.handles, "Handlebar", Mesh::cylinder(0.017f, s.barWidth), kBlack, {0, 0, 0}, {0, 0, 90});
        for (Node* g : {parts.leftGrip, parts.rightGrip})
            shapes::part(*g, "Grip", Mesh::cylinder(0.022f, 0.12f), kSeat, {0, 0, 0}, {0, 0, 0});
    }
    if (s.fork) {
        const float legs = s.forkLegs, dz = s.forkReach;
        // Leans the legs so their lower ends come forward to the axle. With legs 0.7 and a reach
        // of 0.12 the rake is about 9.7 degrees; it is negated below because a positive turn about
        // x would swing the lower ends backward.
        const float rake = std::atan2(dz, legs) * kRad2Deg;
        for (float x : {-0.1f, 0.1f})
            shapes::part(*s.fork, x < 0 ? "LegLeft" : "LegRight", Mesh::cylinder(0.03f, legs), kSteel,
                         {x, -legs / 2, dz / 2}, {-rake, 0, 0});
        shapes::part(*s.fork, "NumberPlate", Mesh::box({0.28f, 0.22f, 0.03f}), t.color, {0, 0.02f, 0.12f}, {-20, 0, 0});
        // The axle is at -legs in the fork's space, so adding the wheel radius and 0.1 leaves the
        // fender just above the tyre.
        shapes::part(*s.fork, "FrontFender", Mesh::box({0.16f, 0.03f, 0.5f}), t.color,
                     {0, -legs + t.frontRadius + 0.1f, dz}, {0, 0, 0});
    }
    if (s.spring) shapes::part(*s.spring, "Coil", Mesh::cylinder(0.05f, 0.36f), kSpring, {0, 0, 0}, {0, 0, 0});
}

}  // namespace

// Fills `parts` and returns the root that owns the nodes it points to. `parts` keeps the address
// of `t`, so the tuning must outlive any use of parts.tuning.
std::unique_ptr<Node> buildVehicleRig(World& world, const VehicleTuning& t, VehicleParts& parts) {
    (void)world;
    auto rootOwned = Node::create(t.kind);
    Node& root = *rootOwned;
    // These two are the caller's input and are saved across the reset below, which clears every
    // other field left from an earlier build.
    const VehicleKind* kind = parts.kind;
    const bool networked = parts.networked;
    parts = {};
    parts.kind = kind;
    parts.networked = networked;
    parts.tuning = &t;
    parts.root = &root;
    root.setLayer(kIgnoreRaycastLayer);

    RigidBody* rb = body(root, t.mass, 1);
    rb->setDrag(t.drag);
    parts.body = rb;
    auto* box = root.addComponent<BoxCollider>();
    box->size = t.boxSize;
    box->center = t.boxCenter;

    auto* mc = root.addComponent<MotoController>();
    parts.controller = mc;
    EngineSettings& es = mc->engineSettings;
    es.numOfGears = t.numOfGears;
    es.accelerationCurve = t.accelerationCurve;
    es.topSpeed = t.topSpeed;
    es.reversingSpeed = t.reversingSpeed;
    es.currentGear = t.currentGear;
    mc->torquereal = t.torquereal;
    mc->topkmh = t.topkmh;
    mc->wheelieup = t.wheelieup;
    mc->enable = t.enable;
    mc->frontSpring = t.frontSpring;
    mc->frontDamper = t.frontDamper;
    mc->rearSpring = t.rearSpring;
    mc->rearDamper = t.rearDamper;
    mc->steerAngle = t.steerAngle;
    mc->leanCurve = t.leanCurve;
    mc->steerControls = t.steerControls;
    mc->axisAngle = t.axisAngle;
    mc->stuntMode = t.stuntMode;
    mc->groundConformity = t.groundConformity;
    WheelFrictionSettings& wf = mc->wheelFrictionSettings;
    // Made before the wheels, because physicsWheel hands them to the colliders. Both front wheels
    // get the same front material and the rear wheel its own, so the two ends can have different
    // grip.
    wf.fPhysicMaterial = std::make_shared<PhysicsMaterial>();
    wf.rPhysicMaterial = std::make_shared<PhysicsMaterial>();
    wf.fFriction = t.fFriction;
    wf.rFriction = t.rFriction;

    Node* visuals = root.createChild("Body");
    parts.visuals = visuals;
    RigShapes shapesAt;
    const bool bike = t.layout == RigLayout::Bike;

    // Each axle is one wheel radius above the root's origin, so the wheels touch y = 0 in the
    // root's space.
    const Vec3 frontAxle{0, t.frontRadius, t.frontZ};
    const Vec3 rearAxle{0, t.rearRadius, t.rearZ};

    // Front: an optional slider (the fork's travel) carrying the wheel(s).
    Node* frontHolder = &root;
    // Holder, body and offset change together. Without suspension the wheels hang from the root at
    // the axle's position; with it the carrier already stands at the axle, so the offset drops to
    // zero. Changing one alone would misplace the wheel or joint it to the wrong body.
    RigidBody* frontBody = rb;
    Vec3 frontOffset = frontAxle;
    if (t.suspension) {
        Node* fs = root.createChild("FrontSuspension");
        fs->transform().setLocalPosition(frontAxle);
        frontBody = body(*fs, t.wheelMass * 0.5f, 0.05f);
        lockedJoint(*fs, rb);
        fs->setLayer(kIgnoreRaycastLayer);
        mc->fSuspension = fs;
        frontHolder = fs;
        frontOffset = Vec3(0);
    }
    // Positive track means two front wheels, placed half the track to either side: 0.8 gives x
    // -0.4 and 0.4. The left one is the controller's main wheel and the right one its secondary.
    if (t.frontTrack > 0) {
        const Vec3 half{t.frontTrack * 0.5f, 0, 0};
        mc->motoGeometry.fPhysicsWheel = physicsWheel(*frontHolder, "FrontWheelLeft", frontOffset - half, t.frontRadius,
                                                      t, wf.fPhysicMaterial, frontBody, true);
        mc->motoGeometry.secondaryFPhysicsWheel = physicsWheel(*frontHolder, "FrontWheelRight", frontOffset + half,
                                                               t.frontRadius, t, wf.fPhysicMaterial, frontBody, true);
        mc->motoGeometry.fVisualWheel = mc->motoGeometry.fPhysicsWheel->createChild("FrontVisualWheel");
        shapesAt.frontWheels = {mc->motoGeometry.fVisualWheel,
                                mc->motoGeometry.secondaryFPhysicsWheel->createChild("FrontVisualWheelRight")};
    } else {
        // No visual wheel is made here; a bike gets its own further down, under the fork.
        mc->motoGeometry.fPhysicsWheel = physicsWheel(*frontHolder, "FrontWheel", frontOffset, t.frontRadius, t,
                                                      wf.fPhysicMaterial, frontBody, true);
    }

    // Rear: an optional swing arm turning about its pivot, carrying the driven wheel.
    Node* rearHolder = &root;
    RigidBody* rearBody = rb;
    Vec3 rearOffset = rearAxle;
    if (t.suspension) {
        // The pivot is 0.12 above and 0.55 ahead of the rear axle whatever the tuning, so toAxle
        // below comes out as (0, -0.12, -0.55).
        const Vec3 pivot{0, t.rearRadius + 0.12f, t.rearZ + 0.55f};
        Node* arm = root.createChild("SwingArm");
        arm->transform().setLocalPosition(pivot);
        rearBody = body(*arm, t.wheelMass * 0.5f, 0.05f);
        // The first joint is the suspension's (its drive is the spring); the second only the stop.
        lockedJoint(*arm, rb)->targetRotation = quatFromEuler(t.rearPreload, 0, 0);
        // A stop spring of zero or less leaves the second joint out altogether. A rearStop of 20
        // limits the arm to between -20 and 90 degrees about x, with the stop's own spring and the
        // rear damper acting at the limits.
        if (t.rearStopSpring > 0) {
            auto* stop = arm->addComponent<ConfigurableJoint>();
            stop->connectedBody = rb;
            stop->angularXMotion = JointMotion::Limited;
            stop->lowAngularXLimit.limit = -t.rearStop;
            stop->highAngularXLimit.limit = 90;
            stop->angularXLimitSpring = {t.rearStopSpring, t.rearDamper};
        }
        arm->setLayer(kIgnoreRaycastLayer);
        const Vec3 toAxle = rearAxle - pivot;
        shapesAt.arms = arm;
        shapesAt.toAxle = toAxle;
        mc->rSuspension = arm;
        rearHolder = arm;
        rearOffset = toAxle;
    }
    // There is one rear physics wheel in every layout, even where two are drawn, so all drive
    // reaches the ground through this body.
    mc->motoGeometry.rPhysicsWheel = physicsWheel(*rearHolder, "RearWheel", rearOffset, t.rearRadius, t,
                                                  wf.rPhysicMaterial, rearBody, false);
    shapesAt.rearWheel = mc->motoGeometry.rPhysicsWheel;

    // Handlebar (a steering wheel on the kart), the fork that follows it, the rear shock.
    const Vec3 head = bike ? Vec3(0, t.look.barHeight, t.frontZ - 0.12f)
                           : (t.layout == RigLayout::Quad ? Vec3(0, 1.0f, t.frontZ - 0.35f)
                                                          : Vec3(0, 0.5f, (t.frontZ + t.rearZ) * 0.5f + 0.5f));
    // The handles and the bike's fork are both placed at `head`, so they start from the same
    // point.
    Node* handles = root.createChild("Handles");
    handles->transform().setLocalPosition(head);
    mc->motoGeometry.handles = handles;
    shapesAt.handles = handles;
    if (t.layout == RigLayout::Kart) {
        // The same -60 degree tilt as the steering column in drawKart, so the wheel sits square to
        // it.
        handles->transform().setLocalRotation(quatFromEuler(-60, 0, 0));
        parts.leftGrip = handles->createChild("LeftGrip");
        parts.leftGrip->transform().setLocalPosition({-0.16f, 0, 0});
        parts.rightGrip = handles->createChild("RightGrip");
        parts.rightGrip->transform().setLocalPosition({0.16f, 0, 0});
    } else {
        const float width = bike ? 0.78f : 0.7f;
        shapesAt.barWidth = width;
        // The quarter turn about z lays a cylinder drawn on the grip along the handlebar. The
        // kart's grips are not turned, as nothing is drawn on them here.
        auto grip = [&](const char* name, float x) {
            Node* g = handles->createChild(name);
            g->transform().setLocalPosition({x, 0, 0});
            g->transform().setLocalEulerAngles({0, 0, 90});
            return g;
        };
        // Grip centres sit 0.06 in from the bar's ends: x is -0.33 and 0.33 on the bike, -0.29 and
        // 0.29 on the quad.
        parts.leftGrip = grip("GripLeft", -width * 0.5f + 0.06f);
        parts.rightGrip = grip("GripRight", width * 0.5f - 0.06f);
    }
    if (bike) {
        Node* fork = root.createChild("Fork");
        fork->transform().setLocalPosition(head);
        // Measured from the head down and forward to the front axle, in the fork's space. A bar at
        // 1.0 over a 0.3 wheel gives legs of 0.7; the reach is 0.12 for any bike, because the head
        // is set that far behind the axle.
        const float legs = head.y - frontAxle.y;
        const float dz = frontAxle.z - head.z;
        shapesAt.fork = fork;
        shapesAt.forkLegs = legs;
        shapesAt.forkReach = dz;
        mc->frontSuspensionMesh = fork;
        Node* fw = fork->createChild("FrontVisualWheel");
        fw->transform().setLocalPosition({0, -legs, dz});
        // On a bike the visible front wheel belongs to the fork and not to the physics wheel, so
        // it turns with the fork. This also replaces any visual wheel set above.
        mc->motoGeometry.fVisualWheel = fw;
        shapesAt.frontWheels = {fw};

        Node* spring = root.createChild("Spring");
        spring->transform().setLocalPosition({0, t.look.seatHeight - 0.27f, t.rearZ + 0.5f});
        spring->transform().setLocalRotation(quatFromEuler(-25, 0, 0));
        shapesAt.spring = spring;
        mc->spring = spring;
    }

    // Attachment points for the rider: the seat's surface under the hips, the pegs (the kart's
    // floor) where the ankles come with the soles on them; the grips are on the handlebar.
    const float mid = (t.frontZ + t.rearZ) * 0.5f;
    Vec3 seat, peg;
    if (t.layout == RigLayout::Quad) {
        seat = {0, 0.93f, mid - 0.25f};
        // Out on the footrests, so the legs hang outside the body.
        peg = {0.31f, 0.35f, mid - 0.02f};
    } else if (t.layout == RigLayout::Kart) {
        // Low in the bucket, the heels on the floor under the steering wheel.
        seat = {0, 0.21f, mid - 0.15f};
        peg = {0.15f, 0.23f, mid + 0.42f};
    } else {
        seat = {0, t.look.seatHeight, mid - 0.1f};
        // Scooter feet go higher and further forward, onto the floorboard. With the seat at 0.9
        // the ankles are at 0.45 on a scooter and 0.3 on the other bikes.
        peg = t.look.style == TunedLook::Style::Scooter ? Vec3(0.25f, t.look.seatHeight - 0.45f, mid + 0.43f)
                                                        : Vec3(0.26f, t.look.seatHeight - 0.6f, mid + 0.2f);
    }
    parts.seat = root.createChild("Seat");
    parts.seat->transform().setLocalPosition(seat);
    parts.leftPeg = root.createChild("PegLeft");
    // `peg` describes the right foot; the left is its mirror image in x.
    parts.leftPeg->transform().setLocalPosition({-peg.x, peg.y, peg.z});
    parts.rightPeg = root.createChild("PegRight");
    parts.rightPeg->transform().setLocalPosition(peg);
    // Has to come after the handles, grips, wheels, fork and seat are in place, since both ways of
    // drawing work from nodes already recorded. The built-in shapes are drawn only when
    // hangKindLook returns false.
    if (!hangKindLook(parts)) drawRigShapes(*visuals, t, shapesAt, parts);
    parts.throttleHand = root.createChild("ThrottleHand");
    // The hand node is assigned before nopungas is called, so the component starts in its released
    // state with its target already set.
    auto* hand = root.addComponent<gasmov>();
    hand->punno = parts.throttleHand;
    hand->nopungas();

    // Must run before the handlers are added: the reset cleared the button pointers, and
    // throttleButton is used straight after. The handlers keep `hand` by raw pointer, so they must
    // not fire once the rig is destroyed.
    buildControls(root, *mc, parts);
    parts.throttleButton->onPress.add([hand] { hand->pungas(); });
    parts.throttleButton->onRelease.add([hand] { hand->nopungas(); });

    if (t.layout == RigLayout::Kart) root.addComponent<kartpower>()->mtc = mc;
    return rootOwned;
}

}  // namespace dl
