/*
 * Assembles a complete vehicle from a tuning record: the main body, jointed wheels, optional
 * suspension, drawn parts, rider attachment points and touch controls. The physics bodies are
 * child nodes chained by joints, wheel to holder and holder to root, while the drawn parts hang on
 * the same tree. Along the way the controller and the parts record receive pointers to the nodes.
 * The controls come late because they read the body from that record and supply the throttle
 * button that is wired last.
 */
#include "content/VehicleTemplates.h"

#include "content/Shapes.h"
#include "content/VehicleControls.h"
#include "content/VehicleLooks.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widget.h"
#include "vehicle/MotoController.h"
#include "vehicle/gasmov.h"
#include "vehicle/kartpower.h"

namespace dl {

using namespace looks;

namespace {

// A jointed physics body: everything locked unless the caller frees it.
ConfigurableJoint* lockedJoint(Node& n, RigidBody* to) {
    // Joins the node's body to the given one with no freedom at all; the caller opens the axes it
    // needs on the returned joint.
    auto* j = n.addComponent<ConfigurableJoint>();
    j->connectedBody = to;
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    j->angularXMotion = j->angularYMotion = j->angularZMotion = JointMotion::Locked;
    return j;
}

// The bodies of the rig are made here, so the count of 12 solver iterations applies equally to the
// root, the holders and the wheels.
RigidBody* body(Node& n, float mass, float angularDrag) {
    auto* rb = n.addComponent<RigidBody>();
    rb->setMass(mass);
    rb->setAngularDrag(angularDrag);
    rb->setSolverIterations(12);
    return rb;
}

// The wheel collides as a sphere of the wheel's radius, and its joint frees rotation about x
// alone, which is the axle.
Node* physicsWheel(Node& parent, const std::string& name, const Vec3& pos, float radius, const VehicleTuning& t,
                   const PhysicsMaterialPtr& material, RigidBody* to, bool steered) {
    Node* w = parent.createChild(name);
    w->transform().setLocalPosition(pos);
    body(*w, t.wheelMass, t.wheelAngularDrag);
    auto* c = w->addComponent<SphereCollider>();
    c->radius = radius;
    c->material = material;
    auto* j = lockedJoint(*w, to);
    j->angularXMotion = JointMotion::Free;
    // A steered wheel's turn comes from the ride step rewriting its rotation and joint axis.
    (void)steered;
    w->setLayer(kIgnoreRaycastLayer);
    return w;
}

}  // namespace

// The caller owns the returned tree. The parts record holds plain pointers into it, plus one to
// the tuning, so it must not outlive either.
std::unique_ptr<Node> buildVehicleRig(World& world, const VehicleTuning& t, VehicleParts& parts) {
    (void)world;
    auto rootOwned = Node::create(t.kind);
    Node& root = *rootOwned;
    // Clears what an earlier build left in the record, so a part that this layout lacks reads as
    // unset.
    parts = {};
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
    // A reference, so the values below land in the controller itself.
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
    // Front and rear get separate materials made for this vehicle, so the grip of one end can
    // change without touching the other end or another vehicle.
    wf.fPhysicMaterial = std::make_shared<PhysicsMaterial>();
    wf.rPhysicMaterial = std::make_shared<PhysicsMaterial>();
    wf.fFriction = t.fFriction;
    wf.rFriction = t.rFriction;

    Node* visuals = root.createChild("Body");
    parts.visuals = visuals;
    drawBody(*visuals, t);
    const bool bike = t.layout == RigLayout::Bike;

    // An axle's height equals its wheel radius, so the root's origin is at ground level and the
    // tyres touch y = 0.
    const Vec3 frontAxle{0, t.frontRadius, t.frontZ};
    const Vec3 rearAxle{0, t.rearRadius, t.rearZ};

    // Front: an optional slider (the fork's travel) carrying the wheel(s).
    Node* frontHolder = &root;
    // Without suspension the wheels are joined straight to the main body and placed from the
    // root's origin.
    RigidBody* frontBody = rb;
    Vec3 frontOffset = frontAxle;
    if (t.suspension) {
        Node* fs = root.createChild("FrontSuspension");
        fs->transform().setLocalPosition(frontAxle);
        // The holder weighs half a wheel. It sits on the axle itself, which is why the wheel's
        // offset inside it becomes zero below.
        frontBody = body(*fs, t.wheelMass * 0.5f, 0.05f);
        lockedJoint(*fs, rb);
        fs->setLayer(kIgnoreRaycastLayer);
        mc->fSuspension = fs;
        frontHolder = fs;
        frontOffset = Vec3(0);
    }
    // A front track above zero means two front wheels. A track of 1.0 puts them at x = -0.5 and
    // 0.5, each with its own body and joint.
    if (t.frontTrack > 0) {
        const Vec3 half{t.frontTrack * 0.5f, 0, 0};
        mc->motoGeometry.fPhysicsWheel = physicsWheel(*frontHolder, "FrontWheelLeft", frontOffset - half, t.frontRadius, t,
                                                      wf.fPhysicMaterial, frontBody, true);
        mc->motoGeometry.secondaryFPhysicsWheel = physicsWheel(*frontHolder, "FrontWheelRight", frontOffset + half,
                                                               t.frontRadius, t, wf.fPhysicMaterial, frontBody, true);
        visualWheel(*mc->motoGeometry.fPhysicsWheel, "FrontVisualWheel", {0, 0, 0}, t.frontRadius, t.frontRadius * 0.9f);
        visualWheel(*mc->motoGeometry.secondaryFPhysicsWheel, "FrontVisualWheelRight", {0, 0, 0}, t.frontRadius,
                    t.frontRadius * 0.9f);
        // The controller is given the left drawn wheel here; the right one is a child of its
        // physics wheel and moves with it.
        mc->motoGeometry.fVisualWheel = mc->motoGeometry.fPhysicsWheel->findChild("FrontVisualWheel");
    } else {
        mc->motoGeometry.fPhysicsWheel =
            physicsWheel(*frontHolder, "FrontWheel", frontOffset, t.frontRadius, t, wf.fPhysicMaterial, frontBody, true);
    }

    // Rear: an optional swing arm turning about its pivot, carrying the driven wheel.
    Node* rearHolder = &root;
    RigidBody* rearBody = rb;
    Vec3 rearOffset = rearAxle;
    if (t.suspension) {
        // The arm turns 0.55 ahead of the rear axle and 0.12 above it.
        const Vec3 pivot{0, t.rearRadius + 0.12f, t.rearZ + 0.55f};
        Node* arm = root.createChild("SwingArm");
        arm->transform().setLocalPosition(pivot);
        rearBody = body(*arm, t.wheelMass * 0.5f, 0.05f);
        lockedJoint(*arm, rb);
        arm->setLayer(kIgnoreRaycastLayer);
        // Always (0, -0.12, -0.55), since the pivot is derived from the axle. The arm is then
        // about 0.56 long and its boxes tilt by atan2(0.12, 0.55), some 12.3 degrees.
        const Vec3 toAxle = rearAxle - pivot;
        shapes::part(*arm, "ArmLeft", Mesh::box({0.04f, 0.06f, glm::length(toAxle)}), kSteel, {-0.09f, toAxle.y / 2, toAxle.z / 2},
                     {std::atan2(-toAxle.y, -toAxle.z) * kRad2Deg, 0, 0});
        shapes::part(*arm, "ArmRight", Mesh::box({0.04f, 0.06f, glm::length(toAxle)}), kSteel, {0.09f, toAxle.y / 2, toAxle.z / 2},
                     {std::atan2(-toAxle.y, -toAxle.z) * kRad2Deg, 0, 0});
        mc->rSuspension = arm;
        rearHolder = arm;
        // The wheel is now a child of the arm, so its position must be counted from the pivot and
        // not from the root.
        rearOffset = toAxle;
    }
    mc->motoGeometry.rPhysicsWheel =
        physicsWheel(*rearHolder, "RearWheel", rearOffset, t.rearRadius, t, wf.rPhysicMaterial, rearBody, false);
    // A rear track draws two wheels and an axle on a single physics wheel in the middle, so both
    // turn together.
    if (t.rearTrack > 0) {
        visualWheel(*mc->motoGeometry.rPhysicsWheel, "RearVisualWheelLeft", {-t.rearTrack * 0.5f, 0, 0}, t.rearRadius, t.rearRadius);
        visualWheel(*mc->motoGeometry.rPhysicsWheel, "RearVisualWheelRight", {t.rearTrack * 0.5f, 0, 0}, t.rearRadius, t.rearRadius);
        shapes::part(*mc->motoGeometry.rPhysicsWheel, "Axle", Mesh::cylinder(0.03f, t.rearTrack), kSteel, {0, 0, 0}, {0, 0, 90});
    } else {
        visualWheel(*mc->motoGeometry.rPhysicsWheel, "RearVisualWheel", {0, 0, 0}, t.rearRadius, 0.14f);
    }

    // Handlebar (a steering wheel on the kart), the fork that follows it, the rear shock.
    const Vec3 head = bike ? Vec3(0, t.look.barHeight, t.frontZ - 0.12f)
                           : (t.layout == RigLayout::Quad ? Vec3(0, 1.0f, t.frontZ - 0.35f) : Vec3(0, 0.5f, (t.frontZ + t.rearZ) * 0.5f + 0.5f));
    // The handles are a node of their own so that they can be turned without turning the body.
    Node* handles = root.createChild("Handles");
    handles->transform().setLocalPosition(head);
    mc->motoGeometry.handles = handles;
    if (t.layout == RigLayout::Kart) {
        handles->transform().setLocalRotation(quatFromEuler(-60, 0, 0));
        shapes::part(*handles, "SteeringWheel", Mesh::torus(0.16f, 0.02f), kBlack, {0, 0, 0}, {90, 0, 0});
        // The kart's grips are empty nodes on the left and right of the wheel's ring, at its
        // radius of 0.16.
        parts.leftGrip = handles->createChild("LeftGrip");
        parts.leftGrip->transform().setLocalPosition({-0.16f, 0, 0});
        parts.rightGrip = handles->createChild("RightGrip");
        parts.rightGrip->transform().setLocalPosition({0.16f, 0, 0});
    } else {
        const float width = bike ? 0.78f : 0.7f;
        shapes::part(*handles, "Handlebar", Mesh::cylinder(0.017f, width), kBlack, {0, 0, 0}, {0, 0, 90});
        // Each grip is 0.12 long and centred 0.06 in from the bar's end, so it finishes flush: on
        // a 0.78 bar the centre is at 0.33 and the outer end at 0.39.
        shapes::part(*handles, "GripLeft", Mesh::cylinder(0.022f, 0.12f), kSeat, {-width * 0.5f + 0.06f, 0, 0}, {0, 0, 90});
        shapes::part(*handles, "GripRight", Mesh::cylinder(0.022f, 0.12f), kSeat, {width * 0.5f - 0.06f, 0, 0}, {0, 0, 90});
        parts.leftGrip = handles->findChild("GripLeft");
        parts.rightGrip = handles->findChild("GripRight");
    }
    if (bike) {
        Node* fork = root.createChild("Fork");
        fork->transform().setLocalPosition(head);
        // Leg length and rake come from the line between the head and the axle. A bar height of
        // 1.1 and a radius of 0.35 give legs of 0.75; with dz at 0.12 the rake is about 9 degrees.
        const float legs = head.y - frontAxle.y;
        const float dz = frontAxle.z - head.z;
        const float rake = std::atan2(dz, legs) * kRad2Deg;
        for (float x : {-0.1f, 0.1f})
            shapes::part(*fork, x < 0 ? "LegLeft" : "LegRight", Mesh::cylinder(0.03f, legs), kSteel, {x, -legs / 2, dz / 2}, {-rake, 0, 0});
        const bool offRoad = t.look.style == TunedLook::Style::Dirt || t.look.style == TunedLook::Style::Electric;
        if (offRoad)
            shapes::part(*fork, "NumberPlate", Mesh::box({0.28f, 0.22f, 0.03f}), t.look.trim, {0, 0.02f, 0.12f}, {-20, 0, 0});
        else
            shapes::part(*fork, "Headlight", Mesh::cylinder(0.09f, 0.08f), t.look.trim, {0, -0.08f, 0.14f}, {90, 0, 0});
        // The axle lies at -legs below the head, so adding the radius and 0.1 puts the fender 0.1
        // above the tyre.
        shapes::part(*fork, "FrontFender", Mesh::box({0.16f, 0.03f, 0.5f}), t.color, {0, -legs + t.frontRadius + 0.1f, dz}, {0, 0, 0});
        mc->frontSuspensionMesh = fork;
        // The bike's drawn front wheel hangs on the fork and not on the physics wheel, at the same
        // place as the front axle.
        Node* fw = visualWheel(*fork, "FrontVisualWheel", {0, -legs, dz}, t.frontRadius, 0.12f);
        mc->motoGeometry.fVisualWheel = fw;

        Node* spring = root.createChild("Spring");
        // The spring follows the seat: a seat height of 1.02 puts its centre at 0.75.
        spring->transform().setLocalPosition({0, t.look.seatHeight - 0.27f, t.rearZ + 0.5f});
        spring->transform().setLocalRotation(quatFromEuler(-25, 0, 0));
        shapes::part(*spring, "Coil", Mesh::cylinder(0.05f, 0.36f), kSpring, {0, 0, 0}, {0, 0, 0});
        mc->spring = spring;
    }

    // Attachment points for the rider.
    parts.seat = root.createChild("Seat");
    // Each layout has its own height, and z is counted from the middle of the wheelbase, a little
    // to the rear.
    parts.seat->transform().setLocalPosition(bike ? Vec3(0, t.look.seatHeight, (t.frontZ + t.rearZ) * 0.5f - 0.1f)
                                                  : (t.layout == RigLayout::Quad ? Vec3(0, 0.93f, (t.frontZ + t.rearZ) * 0.5f - 0.25f)
                                                                        : Vec3(0, 0.3f, (t.frontZ + t.rearZ) * 0.5f - 0.15f)));
    parts.throttleHand = root.createChild("ThrottleHand");
    auto* hand = root.addComponent<gasmov>();
    hand->punno = parts.throttleHand;
    // Starts the hand in the released state, the same one that letting go of the throttle brings
    // back below.
    hand->nopungas();

    // Must run before the next two lines, because it creates the throttle button they use.
    buildControls(root, *mc, parts);
    // The hand is captured as a plain pointer; it is a component of the root.
    parts.throttleButton->onPress.add([hand] { hand->pungas(); });
    parts.throttleButton->onRelease.add([hand] { hand->nopungas(); });

    if (t.layout == RigLayout::Kart) root.addComponent<kartpower>()->mtc = mc;
    return rootOwned;
}

}  // namespace dl
