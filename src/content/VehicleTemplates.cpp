/*
 * Makes vehicles ready to ride from their catalogue kinds, and wraps that in templates which can
 * be kept and run later. A template calls the kind's build function; buildVehicle loads the
 * tuning, has buildVehicleRig create the node tree with its physics, drawn parts and controls, and
 * then runs the world's hooks on the finished parts. The hooks are one shared object per world, so
 * something registered there reaches the vehicles built after it. A kind that cannot be built
 * gives a template without a builder, while a tuning that fails to load is logged and gives null.
 */
#include "content/VehicleTemplates.h"

#include "content/Widgets.h"

#include "content/Shapes.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MobileController.h"
#include "vehicle/MotoController.h"
#include "vehicle/Velocimetro.h"
#include "vehicle/bolcont.h"
#include "vehicle/gasmov.h"
#include "vehicle/giro.h"
#include "vehicle/kartpower.h"
#include "vehicle/logicajoy.h"

namespace dl {

// Creates the hooks on the first request and hands out the same object afterwards. The world owns
// it, so the reference is good as long as the world is.
VehicleHooks& vehicleHooks(World& world) {
    if (auto* h = world.service<VehicleHooks>()) return *h;
    return *world.ownService(std::make_unique<VehicleHooks>());
}

namespace {

// The colours of the parts that ignore the vehicle's paint.
const Vec4 kBlack{0.08f, 0.08f, 0.09f, 1};
const Vec4 kSteel{0.62f, 0.64f, 0.68f, 1};
const Vec4 kDark{0.22f, 0.23f, 0.25f, 1};
const Vec4 kSeat{0.12f, 0.12f, 0.13f, 1};
const Vec4 kSpring{0.95f, 0.75f, 0.1f, 1};

// A jointed physics body: everything locked unless the caller frees it.
ConfigurableJoint* lockedJoint(Node& n, RigidBody* to) {
    // Starts with no freedom on any axis, so an axis that is forgotten stays rigid instead of
    // letting the part drift away.
    auto* j = n.addComponent<ConfigurableJoint>();
    j->connectedBody = to;
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    j->angularXMotion = j->angularYMotion = j->angularZMotion = JointMotion::Locked;
    return j;
}

// Gives the node its physics body. Drag is left to the caller, which sets it on the main body
// alone.
RigidBody* body(Node& n, float mass, float angularDrag) {
    auto* rb = n.addComponent<RigidBody>();
    rb->setMass(mass);
    rb->setAngularDrag(angularDrag);
    rb->setSolverIterations(12);
    return rb;
}

// Builds a wheel as its own body with a sphere collider, joined to the body that carries it. The
// position is local to the parent, so parent and joined body should belong to the same node.
Node* physicsWheel(Node& parent, const std::string& name, const Vec3& pos, float radius, const VehicleTuning& t,
                   const PhysicsMaterialPtr& material, RigidBody* to, bool steered) {
    Node* w = parent.createChild(name);
    w->transform().setLocalPosition(pos);
    body(*w, t.wheelMass, t.wheelAngularDrag);
    auto* c = w->addComponent<SphereCollider>();
    c->radius = radius;
    c->material = material;
    auto* j = lockedJoint(*w, to);
    // Rotation about x is the wheel's rolling; with the other axes locked it can neither tilt nor
    // slide off its axle.
    j->angularXMotion = JointMotion::Free;
    // A steered wheel's turn comes from the ride step rewriting its rotation and joint axis.
    (void)steered;
    w->setLayer(kIgnoreRaycastLayer);
    return w;
}

// A tyre with its rim, axis along x.
Node* visualWheel(Node& parent, const std::string& name, const Vec3& pos, float radius, float width) {
    Node* w = parent.createChild(name);
    w->transform().setLocalPosition(pos);
    // Takes the smaller of 0.3 of the radius and half the width. A quad-like wheel of radius 0.28
    // and width 0.252 gives min(0.084, 0.126) = 0.084, so the ring is centred at 0.196 and still
    // ends at 0.28.
    const float tyre = std::min(radius * 0.3f, width * 0.5f);
    shapes::part(*w, "Tyre", Mesh::torus(radius - tyre, tyre), kBlack, {0, 0, 0}, {0, 0, 90});
    shapes::part(*w, "Rim", Mesh::cylinder(radius - tyre, width * 0.6f), kSteel, {0, 0, 0}, {0, 0, 90});
    shapes::part(*w, "Hub", Mesh::cylinder(radius * 0.25f, width), kDark, {0, 0, 0}, {0, 0, 90});
    return w;
}

using widgets::button;

// A button whose offset is counted from the lower right corner; a negative offset moves it inward.
Button* pressButton(Node& canvas, const std::string& name, const std::string& label, Vec2 offset, Vec2 size) {
    return button(canvas, name, label, {1, 1}, offset, size);
}

// Puts the handler on the same node as the button. That lets code holding the handler reach the
// button through its node, as buildControls does.
MobileButtonHandler* driveButton(Node& canvas, const std::string& name, const std::string& label, Vec2 anchor,
                                 Vec2 offset, Vec2 size, int direction) {
    auto* h = button(canvas, name, label, anchor, offset, size)->node().addComponent<MobileButtonHandler>();
    h->direction = direction;
    return h;
}

// A bold text hung from the top centre of the screen. The box is 260 wide, so offsets of -150 and
// 150 leave a gap of 40 between two of them.
Text* label(Node& canvas, const std::string& name, const std::string& text, Vec2 offset, float fontSize) {
    Node* n = canvas.createChild(name);
    auto* l = n->addComponent<Text>();
    l->anchor = {0.5f, 0};
    l->pivot = {0.5f, 0};
    l->offset = offset;
    l->size = {260, 90};
    l->fontSize = fontSize;
    l->text = text;
    l->bold = true;
    return l;
}

// Phone in landscape: steering bottom left, throttle and brake bottom right, the moves above them.
void buildControls(Node& root, MotoController& mc, VehicleParts& parts) {
    // Creates the touch controls as a child of the vehicle, so they are destroyed along with it.
    // It fills the controller's input fields and the buttons and labels of the parts record.
    // parts.body must be set beforehand, because the speed display takes it at the end.
    Node* canvasNode = root.createChild("Controls");
    canvasNode->addComponent<Canvas>();
    canvasNode->addComponent<MobileController>();
    parts.controls = canvasNode;

    // The sign tells opposite inputs apart: -1 for left and brake, 1 for right, gas and up. The
    // two arrows are 220 wide at offsets 60 and 320, which leaves 40 between them.
    mc.left = driveButton(*canvasNode, "left", "<", {0, 1}, {60, -60}, {220, 220}, -1);
    mc.right = driveButton(*canvasNode, "right", ">", {0, 1}, {320, -60}, {220, 220}, 1);
    mc.forward = driveButton(*canvasNode, "forward", "GAS", {1, 1}, {-60, -60}, {230, 280}, 1);
    mc.backward = driveButton(*canvasNode, "backward", "BRAKE", {1, 1}, {-330, -60}, {220, 220}, -1);
    mc.up = driveButton(*canvasNode, "up", "UP", {1, 1}, {-60, -380}, {230, 130}, 1);
    // These pointers are what buildVehicleRig later attaches the hand movement to, so the buttons
    // must exist before it does that.
    parts.throttleButton = mc.forward->node().getComponent<Button>();
    parts.brakeButton = mc.backward->node().getComponent<Button>();
    // Arrows read at a glance under a thumb; throttle and brake keep a hue of their own.
    for (auto [h, icon] : {std::pair{mc.left, "left"}, std::pair{mc.right, "right"}}) {
        // The text is cleared so that the icon is drawn without the "<" or ">" the button was made
        // with.
        auto* b = h->node().getComponent<Button>();
        b->label.clear();
        b->icon = icon;
    }
    parts.throttleButton->normalColor = {0.1f, 0.3f, 0.12f, 0.6f};
    parts.brakeButton->normalColor = {0.35f, 0.08f, 0.08f, 0.6f};

    Node* joyNode = canvasNode->createChild("Joystick");
    auto* joy = joyNode->addComponent<Joystick>();
    // Shares the lower left corner with the arrows and overlaps them: it covers 80 to 460 across,
    // where the arrows cover part of the same strip.
    joy->anchor = {0, 1};
    joy->pivot = {0, 1};
    joy->offset = {80, -60};
    joy->size = {380, 380};
    mc.joi = joyNode->addComponent<logicajoy>();
    mc.joi->joystickbase = joy;

    // The controller and the giro component are given the same bolcont, so they work on one shared
    // state.
    mc.bolco = canvasNode->addComponent<bolcont>();
    auto* g = canvasNode->addComponent<giro>();
    // Needs the arrows and the joystick created above, since it takes the addresses of their
    // nodes.
    g->iz = &mc.left->node();
    g->de = &mc.right->node();
    g->jo = joyNode;
    g->bolco = mc.bolco;

    // The handlers below copy this plain pointer. Capturing the reference parameter would be less
    // clear about what has to stay alive, which is the controller on the vehicle's root.
    MotoController* m = &mc;
    Button* go = pressButton(*canvasNode, "go", "LIFT", {-600, -60}, {180, 180});
    // The three move buttons follow one pattern: a y call on press and the matching n call on
    // release, so a move lasts as long as the button is held.
    go->onPress.add([m] { m->ygoo(); });
    go->onRelease.add([m] { m->ngoo(); });
    Button* st = pressButton(*canvasNode, "st", "STUNT", {-600, -270}, {180, 180});
    st->onPress.add([m] { m->ysto(); });
    st->onRelease.add([m] { m->nsto(); });
    Button* uop = pressButton(*canvasNode, "uop", "WHEELIE", {-330, -310}, {220, 160});
    uop->onPress.add([m] { m->yupp(); });
    uop->onRelease.add([m] { m->nupp(); });

    // The same label goes to the controller, which can write to it, and to the parts record for
    // others to find.
    mc.geartxt = label(*canvasNode, "GearText", "(0)", {-150, 30}, 56);
    parts.gearLabel = mc.geartxt;
    parts.speedLabel = label(*canvasNode, "SpeedText", "0", {150, 30}, 56);
    auto* v = parts.speedLabel->node().addComponent<Velocimetro>();
    v->Speedvelociti = parts.speedLabel;
    // Reads the main body, so the display follows the vehicle itself and not a wheel.
    v->Personaje = parts.body;
}

// Paint goes on the tank, side panels and rear fender; the rest keeps its fixed colours. The
// exhaust sits at x = 0.16, on the right side.
void drawBike(Node& v, const Vec4& paint, const VehicleTuning& t) {
    const float mid = (t.frontZ + t.rearZ) * 0.5f;
    shapes::part(v, "Frame", Mesh::box({0.1f, 0.1f, t.frontZ - t.rearZ - 0.3f}), kSteel, {0, 0.78f, mid + 0.1f}, {-8, 0, 0});
    shapes::part(v, "Engine", Mesh::box({0.28f, 0.3f, 0.36f}), kDark, {0, 0.52f, mid + 0.15f}, {0, 0, 0});
    shapes::part(v, "Tank", Mesh::box({0.32f, 0.2f, 0.46f}), paint, {0, 0.98f, t.frontZ - 0.55f}, {-6, 0, 0});
    shapes::part(v, "Seat", Mesh::box({0.26f, 0.08f, 0.72f}), kSeat, {0, 0.98f, mid - 0.12f}, {0, 0, 0});
    shapes::part(v, "SidePanels", Mesh::box({0.3f, 0.16f, 0.4f}), paint, {0, 0.86f, mid - 0.2f}, {0, 0, 0});
    shapes::part(v, "RearFender", Mesh::box({0.18f, 0.03f, 0.55f}), paint, {0, 0.93f, t.rearZ + 0.05f}, {-12, 0, 0});
    shapes::part(v, "Exhaust", Mesh::cylinder(0.05f, 0.7f), kSteel, {0.16f, 0.7f, t.rearZ + 0.35f}, {75, 0, 0});
}

// The chassis spans the wheelbase exactly, and the fenders are centred on the axles with 0.3 added
// to each track.
void drawQuad(Node& v, const Vec4& paint, const VehicleTuning& t) {
    const float mid = (t.frontZ + t.rearZ) * 0.5f;
    shapes::part(v, "Chassis", Mesh::box({0.5f, 0.18f, t.frontZ - t.rearZ}), kDark, {0, 0.45f, mid}, {0, 0, 0});
    shapes::part(v, "FrontFenders", Mesh::box({t.frontTrack + 0.3f, 0.08f, 0.6f}), paint, {0, 0.78f, t.frontZ}, {0, 0, 0});
    shapes::part(v, "RearFenders", Mesh::box({t.rearTrack + 0.3f, 0.08f, 0.65f}), paint, {0, 0.8f, t.rearZ}, {0, 0, 0});
    shapes::part(v, "Tank", Mesh::box({0.42f, 0.22f, 0.45f}), paint, {0, 0.86f, mid + 0.3f}, {0, 0, 0});
    shapes::part(v, "Seat", Mesh::box({0.34f, 0.1f, 0.7f}), kSeat, {0, 0.88f, mid - 0.25f}, {0, 0, 0});
    shapes::part(v, "Engine", Mesh::box({0.4f, 0.3f, 0.45f}), kSteel, {0, 0.5f, mid}, {0, 0, 0});
}

// The side pods are half the wheelbase long, and the nose and rear bumper reach beyond the axles,
// so the body stays in proportion when the tuning changes.
void drawKart(Node& v, const Vec4& paint, const VehicleTuning& t) {
    const float mid = (t.frontZ + t.rearZ) * 0.5f;
    const float len = t.frontZ - t.rearZ;
    shapes::part(v, "Floor", Mesh::box({t.frontTrack - 0.25f, 0.05f, len + 0.2f}), kDark, {0, 0.12f, mid}, {0, 0, 0});
    shapes::part(v, "Nose", Mesh::box({0.7f, 0.12f, 0.35f}), paint, {0, 0.18f, t.frontZ + 0.28f}, {0, 0, 0});
    shapes::part(v, "LeftPod", Mesh::box({0.18f, 0.14f, len * 0.5f}), paint, {-0.42f, 0.18f, mid}, {0, 0, 0});
    shapes::part(v, "RightPod", Mesh::box({0.18f, 0.14f, len * 0.5f}), paint, {0.42f, 0.18f, mid}, {0, 0, 0});
    shapes::part(v, "Seat", Mesh::box({0.4f, 0.35f, 0.4f}), kSeat, {0, 0.3f, mid - 0.15f}, {-15, 0, 0});
    shapes::part(v, "Engine", Mesh::box({0.3f, 0.25f, 0.3f}), kSteel, {0.35f, 0.28f, t.rearZ + 0.2f}, {0, 0, 0});
    shapes::part(v, "RearBumper", Mesh::box({t.rearTrack + 0.2f, 0.08f, 0.1f}), kDark, {0, 0.2f, t.rearZ - 0.25f}, {0, 0, 0});
    shapes::part(v, "SteeringColumn", Mesh::cylinder(0.02f, 0.45f), kSteel, {0, 0.32f, mid + 0.3f}, {-60, 0, 0});
}

}  // namespace

// Builds the tree from the root outwards: main body and controller first, then suspension and
// wheels, then handles, seat and controls. The order counts where a later step uses an earlier
// pointer, such as a joint that needs the body it is attached to.
std::unique_ptr<Node> buildVehicleRig(World& world, const VehicleTuning& t, VehicleParts& parts) {
    (void)world;
    auto rootOwned = Node::create(t.kind);
    Node& root = *rootOwned;
    parts = {};
    // Keeps the address, not a copy, so the tuning has to live for as long as somebody reads it
    // through the record.
    parts.tuning = &t;
    parts.root = &root;
    // The root, the suspension holders and the wheels are put on the layer for raycasts to skip,
    // so that rays meant for the ground can pass the vehicle's own colliders.
    root.setLayer(kIgnoreRaycastLayer);

    // The main body is made before anything else, since the holders and the unsprung wheels are
    // joined to it.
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
    // The two materials are made anew for each vehicle and handed to the wheel colliders below, so
    // controller and wheels share them and a change made through one is seen by the other.
    WheelFrictionSettings& wf = mc->wheelFrictionSettings;
    wf.fPhysicMaterial = std::make_shared<PhysicsMaterial>();
    wf.rPhysicMaterial = std::make_shared<PhysicsMaterial>();
    wf.fFriction = t.fFriction;
    wf.rFriction = t.rFriction;

    Node* visuals = root.createChild("Body");
    parts.visuals = visuals;
    // Kept because the handles, fork, spring and seat further down differ for bikes as well.
    const bool bike = t.layout == RigLayout::Bike;
    if (bike) drawBike(*visuals, t.color, t);
    else if (t.layout == RigLayout::Quad) drawQuad(*visuals, t.color, t);
    else drawKart(*visuals, t.color, t);

    // With the height equal to the radius, a wheel of 0.35 is centred at 0.35 and rests on y = 0.
    const Vec3 frontAxle{0, t.frontRadius, t.frontZ};
    const Vec3 rearAxle{0, t.rearRadius, t.rearZ};

    // Front: an optional slider (the fork's travel) carrying the wheel(s).
    Node* frontHolder = &root;
    // The three variables for holder, body and offset change together. The wheel code below then
    // works the same with or without suspension.
    RigidBody* frontBody = rb;
    Vec3 frontOffset = frontAxle;
    if (t.suspension) {
        Node* fs = root.createChild("FrontSuspension");
        fs->transform().setLocalPosition(frontAxle);
        frontBody = body(*fs, t.wheelMass * 0.5f, 0.05f);
        // Attached to the main body with every axis locked; the node is handed to the controller
        // as fSuspension.
        lockedJoint(*fs, rb);
        fs->setLayer(kIgnoreRaycastLayer);
        mc->fSuspension = fs;
        frontHolder = fs;
        // The holder already stands on the axle, and keeping the old offset would count the axle's
        // position twice.
        frontOffset = Vec3(0);
    }
    if (t.frontTrack > 0) {
        // Half the track to each side: 0.9 gives wheels at x = -0.45 and 0.45 from the holder.
        const Vec3 half{t.frontTrack * 0.5f, 0, 0};
        mc->motoGeometry.fPhysicsWheel = physicsWheel(*frontHolder, "FrontWheelLeft", frontOffset - half, t.frontRadius, t,
                                                      wf.fPhysicMaterial, frontBody, true);
        mc->motoGeometry.secondaryFPhysicsWheel = physicsWheel(*frontHolder, "FrontWheelRight", frontOffset + half,
                                                               t.frontRadius, t, wf.fPhysicMaterial, frontBody, true);
        // The drawn wheels are children of the physics wheels, so they roll without further code.
        // Their width is 0.9 of the radius.
        visualWheel(*mc->motoGeometry.fPhysicsWheel, "FrontVisualWheel", {0, 0, 0}, t.frontRadius, t.frontRadius * 0.9f);
        visualWheel(*mc->motoGeometry.secondaryFPhysicsWheel, "FrontVisualWheelRight", {0, 0, 0}, t.frontRadius,
                    t.frontRadius * 0.9f);
        mc->motoGeometry.fVisualWheel = mc->motoGeometry.fPhysicsWheel->findChild("FrontVisualWheel");
    } else {
        // A single front wheel gets no drawn part here; a bike's is added with the fork below.
        mc->motoGeometry.fPhysicsWheel =
            physicsWheel(*frontHolder, "FrontWheel", frontOffset, t.frontRadius, t, wf.fPhysicMaterial, frontBody, true);
    }

    // Rear: an optional swing arm turning about its pivot, carrying the driven wheel.
    Node* rearHolder = &root;
    RigidBody* rearBody = rb;
    Vec3 rearOffset = rearAxle;
    if (t.suspension) {
        // Derived from the rear axle, so the arm keeps its length of about 0.56 whatever the
        // wheelbase or wheel size.
        const Vec3 pivot{0, t.rearRadius + 0.12f, t.rearZ + 0.55f};
        Node* arm = root.createChild("SwingArm");
        arm->transform().setLocalPosition(pivot);
        rearBody = body(*arm, t.wheelMass * 0.5f, 0.05f);
        lockedJoint(*arm, rb);
        arm->setLayer(kIgnoreRaycastLayer);
        const Vec3 toAxle = rearAxle - pivot;
        // The box is centred halfway along the arm and tilted about x by atan2(0.12, 0.55), about
        // 12.3 degrees, so that it runs from the pivot down to the axle.
        shapes::part(*arm, "ArmLeft", Mesh::box({0.04f, 0.06f, glm::length(toAxle)}), kSteel, {-0.09f, toAxle.y / 2, toAxle.z / 2},
                     {std::atan2(-toAxle.y, -toAxle.z) * kRad2Deg, 0, 0});
        shapes::part(*arm, "ArmRight", Mesh::box({0.04f, 0.06f, glm::length(toAxle)}), kSteel, {0.09f, toAxle.y / 2, toAxle.z / 2},
                     {std::atan2(-toAxle.y, -toAxle.z) * kRad2Deg, 0, 0});
        mc->rSuspension = arm;
        rearHolder = arm;
        // From here on the rear wheel is placed relative to the pivot, which brings it back onto
        // the rear axle.
        rearOffset = toAxle;
    }
    // One physics wheel drives the rear in all layouts; a rear track changes what is drawn and not
    // how it rolls.
    mc->motoGeometry.rPhysicsWheel =
        physicsWheel(*rearHolder, "RearWheel", rearOffset, t.rearRadius, t, wf.rPhysicMaterial, rearBody, false);
    if (t.rearTrack > 0) {
        // With a track of 0.8 the drawn wheels stand at -0.4 and 0.4, joined by an axle of the
        // same length.
        visualWheel(*mc->motoGeometry.rPhysicsWheel, "RearVisualWheelLeft", {-t.rearTrack * 0.5f, 0, 0}, t.rearRadius, t.rearRadius);
        visualWheel(*mc->motoGeometry.rPhysicsWheel, "RearVisualWheelRight", {t.rearTrack * 0.5f, 0, 0}, t.rearRadius, t.rearRadius);
        shapes::part(*mc->motoGeometry.rPhysicsWheel, "Axle", Mesh::cylinder(0.03f, t.rearTrack), kSteel, {0, 0, 0}, {0, 0, 90});
    } else {
        visualWheel(*mc->motoGeometry.rPhysicsWheel, "RearVisualWheel", {0, 0, 0}, t.rearRadius, 0.14f);
    }

    // Handlebar (a steering wheel on the kart), the fork that follows it, the rear shock.
    const Vec3 head = bike ? Vec3(0, 1.1f, t.frontZ - 0.12f)
                           : (t.layout == RigLayout::Quad ? Vec3(0, 1.0f, t.frontZ - 0.35f) : Vec3(0, 0.5f, (t.frontZ + t.rearZ) * 0.5f + 0.5f));
    Node* handles = root.createChild("Handles");
    // The fork below starts from this same point, so bar and fork meet at the head.
    handles->transform().setLocalPosition(head);
    mc->motoGeometry.handles = handles;
    if (t.layout == RigLayout::Kart) {
        // Tilts the kart's wheel towards the driver, at the same -60 degrees as the drawn steering
        // column.
        handles->transform().setLocalRotation(quatFromEuler(-60, 0, 0));
        shapes::part(*handles, "SteeringWheel", Mesh::torus(0.16f, 0.02f), kBlack, {0, 0, 0}, {90, 0, 0});
        // A kart has no drawn grips, so empty nodes on the ring's edge give the hands their place.
        // They turn with the wheel because they are its children.
        parts.leftGrip = handles->createChild("LeftGrip");
        parts.leftGrip->transform().setLocalPosition({-0.16f, 0, 0});
        parts.rightGrip = handles->createChild("RightGrip");
        parts.rightGrip->transform().setLocalPosition({0.16f, 0, 0});
    } else {
        const float width = bike ? 0.78f : 0.7f;
        shapes::part(*handles, "Handlebar", Mesh::cylinder(0.017f, width), kBlack, {0, 0, 0}, {0, 0, 90});
        // The 0.06 is half the grip's length, which makes the grip end where the bar ends: for a
        // width of 0.7 it covers 0.23 to 0.35 on each side.
        shapes::part(*handles, "GripLeft", Mesh::cylinder(0.022f, 0.12f), kSeat, {-width * 0.5f + 0.06f, 0, 0}, {0, 0, 90});
        shapes::part(*handles, "GripRight", Mesh::cylinder(0.022f, 0.12f), kSeat, {width * 0.5f - 0.06f, 0, 0}, {0, 0, 90});
        parts.leftGrip = handles->findChild("GripLeft");
        parts.rightGrip = handles->findChild("GripRight");
    }
    if (bike) {
        Node* fork = root.createChild("Fork");
        fork->transform().setLocalPosition(head);
        // With the head at 1.1 and a radius of 0.35 the legs are 0.75 long. The axle is 0.12 ahead
        // of the head, so the rake is atan2(0.12, 0.75), about 9 degrees.
        const float legs = head.y - frontAxle.y;
        const float dz = frontAxle.z - head.z;
        const float rake = std::atan2(dz, legs) * kRad2Deg;
        for (float x : {-0.1f, 0.1f})
            shapes::part(*fork, x < 0 ? "LegLeft" : "LegRight", Mesh::cylinder(0.03f, legs), kSteel, {x, -legs / 2, dz / 2}, {-rake, 0, 0});
        shapes::part(*fork, "NumberPlate", Mesh::box({0.28f, 0.22f, 0.03f}), t.color, {0, 0.02f, 0.12f}, {-20, 0, 0});
        // Measured from the head: down to the axle, then up by the radius and 0.1, which clears
        // the tyre.
        shapes::part(*fork, "FrontFender", Mesh::box({0.16f, 0.03f, 0.5f}), t.color, {0, -legs + t.frontRadius + 0.1f, dz}, {0, 0, 0});
        mc->frontSuspensionMesh = fork;
        // Sits on the fork so that it moves with it; the controller is told which node is the
        // visible front wheel.
        Node* fw = visualWheel(*fork, "FrontVisualWheel", {0, -legs, dz}, t.frontRadius, 0.12f);
        mc->motoGeometry.fVisualWheel = fw;

        Node* spring = root.createChild("Spring");
        spring->transform().setLocalPosition({0, 0.75f, t.rearZ + 0.5f});
        spring->transform().setLocalRotation(quatFromEuler(-25, 0, 0));
        shapes::part(*spring, "Coil", Mesh::cylinder(0.05f, 0.36f), kSpring, {0, 0, 0}, {0, 0, 0});
        mc->spring = spring;
    }

    // Attachment points for the rider.
    parts.seat = root.createChild("Seat");
    // The heights match the top of the drawn seats: the bike's box is centred at 0.98 and 0.08
    // high, which gives 1.02, and the quad's 0.88 plus 0.05 gives 0.93. The kart uses the centre
    // of its seat box. Change the two together.
    parts.seat->transform().setLocalPosition(bike ? Vec3(0, 1.02f, (t.frontZ + t.rearZ) * 0.5f - 0.1f)
                                                  : (t.layout == RigLayout::Quad ? Vec3(0, 0.93f, (t.frontZ + t.rearZ) * 0.5f - 0.25f)
                                                                        : Vec3(0, 0.3f, (t.frontZ + t.rearZ) * 0.5f - 0.15f)));
    parts.throttleHand = root.createChild("ThrottleHand");
    auto* hand = root.addComponent<gasmov>();
    hand->punno = parts.throttleHand;
    // Puts the hand in its released position before the first press.
    hand->nopungas();

    // Comes after the body, the controller and the throttle hand are set, and before the two
    // handlers, which need the button it creates.
    buildControls(root, *mc, parts);
    parts.throttleButton->onPress.add([hand] { hand->pungas(); });
    parts.throttleButton->onRelease.add([hand] { hand->nopungas(); });

    // The kart alone gets this component, with a pointer to its controller.
    if (t.layout == RigLayout::Kart) root.addComponent<kartpower>()->mtc = mc;
    return rootOwned;
}

// The captions of the kinds that can be built, in catalogue order. The list is made on the first
// call and then kept, so a later change in what is buildable would not show.
const std::vector<std::string>& vehicleKinds() {
    static const std::vector<std::string> built = [] {
        std::vector<std::string> out;
        for (const VehicleKind& k : vehicleCatalogue())
            if (k.buildable()) out.emplace_back(k.caption);
        return out;
    }();
    return built;
}

// Returns null if the tuning does not load, so callers have to be ready for a vehicle that is not
// there.
std::unique_ptr<Node> buildVehicle(World& world, const VehicleKind& kind) {
    std::string error;
    auto tuning = loadVehicleTuningFor(kind, error);
    if (!tuning) {
        log::error("vehicle \"" + std::string(kind.caption) + "\" not built: " + error);
        return nullptr;
    }
    // The parts record is a local and ends with this call, and the tuning it points to is held by
    // a local too. A hook should copy the values it wants to keep.
    VehicleParts parts;
    auto root = buildVehicleRig(world, *tuning, parts);
    // Set after the rig is built, because buildVehicleRig resets the record at its start and would
    // wipe it.
    parts.kind = &kind;
    // Runs last, so the hooks see the complete vehicle with its controls, but before the caller
    // has received it.
    vehicleHooks(world).run(world, parts);
    return root;
}

// The template keeps a reference to the kind and not a copy, so the kind must outlive it. Rows of
// the catalogue do, since they are static.
Template vehicleTemplate(const VehicleKind& kind) {
    // The caption is kept even without a builder, so the template can still say which vehicle was
    // asked for.
    if (!kind.buildable()) return Template{std::string(kind.caption), {}};
    return Template{std::string(kind.caption), [&kind](World& w) { return kind.build(w, kind); }};
}

// An unknown caption is treated like a kind that cannot be built: the name with an empty builder,
// and nothing logged here.
Template vehicleTemplate(const std::string& caption) {
    if (const VehicleKind* k = findVehicleKind(caption)) return vehicleTemplate(*k);
    return Template{caption, {}};
}

}  // namespace dl
