#include "content/vehicle/RideViews.h"

#include "content/common/UiBuild.h"
#include "content/common/Widgets.h"
#include "flow/ResetScene.h"

#include "content/vehicle/ScoreViews.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"
#include "rider/MotoCamera.h"
#include "rider/MotoPerfectMouseLook.h"
#include "rider/MotoTPSCamSwitch.h"
#include "rider/RiderFallPose.h"
#include "rider/RiderVisibility.h"
#include "rider/cabezavista.h"
#include "rider/camaravision.h"
#include "rider/followhead.h"
#include "rider/followrpoint.h"
#include "rider/pppcam.h"
#include "rider/vista.h"
#include "vehicle/CrashPanel.h"
#include "vehicle/MotoController.h"
#include "vehicle/MotoStatus.h"
#include "vehicle/motostatusonline.h"
#include "vehicle/mstatusofline.h"
#include "vehicle/trickmov.h"

namespace dl {

namespace {
template <class Status>
Status* fill(Status* s, const RiderParts& p, Node* standIn) {
    s->ragdollTemplate = p.ragdollTemplate;
    s->inactiveColliders = standIn;
    s->camfps = p.firstPersonView;
    return s;
}
// Upright, the view button keeps its corner; the crash panel and its retry come down towards the
// middle, leaving room under it for REPLAY above the trick buttons' row over the riding controls.
constexpr Vec2 kTopCentre{0.5f, 0}, kBottomRight{1, 1};
const uib::Upright kUprightHud[] = {
    {"CrashPanel", {kTopCentre, kTopCentre, {0, 640}, {560, 400}}},
    {"Tricks/trickA", {kBottomRight, kBottomRight, {-320, -570}, {120, 120}}},
    {"Tricks/TricksBC/trickB", {kBottomRight, kBottomRight, {-180, -570}, {120, 120}}},
    {"Tricks/TricksBC/trickC", {kBottomRight, kBottomRight, {-40, -570}, {120, 120}}},
    {"Tricks/TricksBCLock/trickBLocked", {kBottomRight, kBottomRight, {-180, -570}, {120, 120}}},
    {"Tricks/TricksBCLock/trickCLocked", {kBottomRight, kBottomRight, {-40, -570}, {120, 120}}},
};

}  // namespace

RiderParts attachRiderAndStatus(World& world, Node& root, MotoController& controller, const RiderMount& mount,
                                CrashForm form, const RiderLook& look) {
    RiderParts parts = attachRider(world, root, controller, mount, look);
    // Where the rider sat, so a crashed vehicle still has its bulk there.
    Node* standIn = root.createChild("RiderStandIn");
    auto* box = standIn->addComponent<BoxCollider>();
    box->size = {0.4f, 0.7f, 0.45f};
    box->center = mount.seat + Vec3(0, 0.3f, 0.1f);
    // And where the wheels were, since their own colliders go off: a crashed vehicle lies on
    // them instead of sinking to its frame.
    for (Node* wheel : {controller.motoGeometry.fPhysicsWheel, controller.motoGeometry.rPhysicsWheel,
                        controller.motoGeometry.secondaryFPhysicsWheel}) {
        auto* tyre = wheel ? wheel->getComponent<SphereCollider>() : nullptr;
        if (!tyre) continue;
        Node* n = standIn->createChild(wheel->name() + "StandIn");
        // Unseen by rays, as the wheel itself.
        n->setLayer(kIgnoreRaycastLayer);
        auto* c = n->addComponent<SphereCollider>();
        c->radius = tyre->radius;
        c->center = root.transform().inverseTransformPoint(wheel->transform().position());
        c->material = tyre->material;
    }
    standIn->setLayer(kVehicleLayer);
    standIn->setActive(false);
    switch (form) {
        case CrashForm::Full: {
            auto* s = fill(root.addComponent<MotoStatus>(), parts, standIn);
            s->groundCheck = parts.groundCheck;
            s->groundRadius = 0.18f;
            s->whatIsGround = kProbeGround;
            s->impactThreshold = 10;
            s->crashOnLoopOrFall = true;
            parts.character->addComponent<RiderVisibility>()->status = s;
            if (parts.animatedCopy) parts.animatedCopy->addComponent<RiderFallPose>()->status = s;
            break;
        }
        case CrashForm::Offline: fill(root.addComponent<mstatusofline>(), parts, standIn); break;
        case CrashForm::Online: fill(root.addComponent<motostatusonline>(), parts, standIn); break;
    }
    return parts;
}

RiderMount mountFor(const Node& root, const MotoController& mc) {
    RiderMount m;
    if (auto* box = root.getComponent<BoxCollider>()) {
        m.seat = {0, box->center.y + box->size.y * 0.5f + 0.08f, box->center.z - box->size.z * 0.15f};
    }
    m.grips = {0.3f, m.seat.y + 0.25f, m.seat.z + 0.6f};
    if (Node* h = mc.motoGeometry.handles) {
        const Vec3 local = root.transform().inverseTransformPoint(h->transform().position());
        m.grips = {0.3f, local.y + 0.02f, local.z - 0.03f};
        m.handles = h;
    }
    return m;
}

RiderParts attachRiderFor(World& world, Node& root, const VehicleKind& kind, const RiderLook& look) {
    auto* mc = root.getComponent<MotoController>();
    if (!mc) {
        log::error("rider: " + root.path() + " has no MotoController to ride");
        return {};
    }
    return attachRiderAndStatus(world, root, *mc, mountFor(root, *mc), kind.crash, look);
}

RideViews addRideViews(World& world, Node& root) {
    RideViews v;
    const RiderParts parts = findRiderParts(root);

    v.chase = world.createRoot("ChaseCamera");
    v.chase->transform().setPosition(root.transform().transformPoint({0, 2, -5}));
    // The switch ticks before the camera, so a new target is used the frame it is chosen.
    auto* sw = v.chase->addComponent<MotoTPSCamSwitch>();
    sw->target = &root;
    v.chaseCamera = v.chase->addComponent<MotoCamera>();
    v.chaseCamera->target = &root;
    v.chaseCamera->distance = 5.5f;
    v.chaseCamera->height = 2.2f;
    v.chaseCamera->lookAtHeight = 0.9f;
    v.thirdPerson = v.chase->createChild("ThirdPersonView");
    v.thirdPerson->addComponent<Camera>()->depth = 1;
    // A drag turns the chase view about its own pivot; it stays where the drag left it.
    v.thirdPerson->addComponent<MotoPerfectMouseLook>()->autoRotate = true;
    v.crashView = v.chase->createChild("CrashView");
    v.crashView->addComponent<Camera>()->depth = 3;
    v.crashView->setActive(false);
    auto* status = root.getComponent<CrashStatus>();
    if (status) status->camppp = v.crashView;
    v.chase->addComponent<camaravision>()->motoController = root.getComponent<MotoController>();

    // Points the views can aim by, each following on its own: none moves a camera, so the ride
    // looks as it did. The head point sits over the chase camera at head height above the vehicle.
    v.headPoint = world.createRoot("HeadPoint");
    auto* head = v.headPoint->addComponent<cabezavista>();
    head->cameravista = &v.chase->transform();
    head->bikepos = &root.transform();
    // The chase aim stands where the chase camera is and looks down at the ground under the vehicle.
    v.chaseAim = world.createRoot("ChaseAim");
    v.chaseAim->addComponent<followhead>()->targetObject = &v.chase->transform();
    auto* aim = v.chaseAim->addComponent<vista>();
    aim->target = &root;
    aim->bikepos = &root.transform();
    // The vehicle's heading, level whatever its pitch and roll: what a heading arrow reads.
    v.groundMarker = world.createRoot("GroundMarker");
    v.groundMarker->addComponent<followrpoint>()->targetObj = &root.transform();

    Node* switchNode = world.createRoot("ViewSwitch");
    v.view = switchNode->addComponent<pppcam>();
    v.view->camppp = parts.firstPersonView ? parts.firstPersonView->getComponent<Camera>() : nullptr;
    v.view->tpers = v.thirdPerson;
    if (!v.view->camppp) log::error("ride views: " + root.path() + " has no rider with a first-person camera");

    v.hud = world.createRoot("RideHud");
    v.hud->addComponent<Canvas>()->sortOrder = 1;
    pppcam* view = v.view;
    widgets::button(*v.hud, "view", "VIEW", {1, 0}, {-40, 40}, {190, 120})->onPress.add([view] { view->Changecam(); });
    // What H shows, for a player on a touch screen: under the trick buttons.
    widgets::button(*v.hud, "help", "HELP", {1, 0}, {-40, 325}, {190, 100})->onClick.add([&world] {
        if (auto* ui = UiSystem::of(world)) ui->setHelpVisible(!ui->helpVisible());
    });

    v.crashPanel = v.hud->createChild("CrashPanel");
    // Small and high, so the tumble stays in view behind it; low enough to clear TO TRACK's corner.
    auto* panel = v.crashPanel->addComponent<Image>();
    panel->anchor = panel->pivot = {0.5f, 0};
    panel->offset = {0, 160};
    panel->size = {560, 400};
    panel->color = {0.05f, 0.05f, 0.07f, 0.85f};
    auto* title = v.crashPanel->createChild("Title")->addComponent<Text>();
    title->text = "<b>CRASHED!</b>";
    title->fontSize = 56;
    title->anchor = {0.5f, 0.17f};
    title->size = {480, 90};
    // What ended the ride, when it has a name ("In the water"): under the score and the best.
    auto* cause = v.crashPanel->createChild("Cause")->addComponent<Text>();
    cause->fontSize = 34;
    cause->anchor = {0.5f, 0.67f};
    cause->size = {520, 50};
    cause->color = {1, 0.8f, 0.45f, 1};
    v.retry = widgets::button(*v.crashPanel, "retry", "RETRY", {0.5f, 0.92f}, {0, 0}, {320, 120});
    v.retry->normalColor = {0.95f, 0.55f, 0.1f, 0.9f};
    v.crashPanel->setActive(false);
    auto* shower = v.hud->addComponent<CrashPanel>();
    shower->panel = v.crashPanel;
    shower->vehicle = &root;
    shower->cause = cause;

    if (auto* s = root.getComponent<OfflineCrashRule>()) {
        v.retry->onPress.add([s] { s->Tryagain(); });
    } else if (status) {
        // The full status never clears its crash: retry starts the ride afresh.
        auto* reset = v.hud->addComponent<ResetScene>();
        v.retry->onPress.add([reset] { reset->Rest(); });
    } else {
        log::error("ride views: " + root.path() + " carries no crash status; retry does nothing");
    }

    // Trick buttons down the right edge; B and C have locked stand-ins until "alltricks".
    Node* tricksNode = v.hud->createChild("Tricks");
    auto* tricks = tricksNode->addComponent<trickmov>();
    v.tricks = tricks;
    // A row under the view button, clear of the riding controls.
    auto trickButton = [&](Node& parent, const char* name, const char* label, float x) {
        Button* b = widgets::button(parent, name, label, {1, 0}, {x, 185}, {120, 120});
        b->fontSize = 52;
        auto* img = b->node().addComponent<Image>();
        img->size = b->size;
        return std::pair{b, img};
    };
    auto [a, imgA] = trickButton(*tricksNode, "trickA", "A", -320);
    Node* bc = tricksNode->createChild("TricksBC");
    auto [b, imgB] = trickButton(*bc, "trickB", "B", -180);
    auto [c, imgC] = trickButton(*bc, "trickC", "C", -40);
    Node* bcLock = tricksNode->createChild("TricksBCLock");
    for (auto [name, x] : {std::pair{"trickBLocked", -180.0f}, std::pair{"trickCLocked", -40.0f}}) {
        Node* n = bcLock->createChild(name);
        auto* img = n->addComponent<Image>();
        img->anchor = img->pivot = {1, 0};
        img->offset = {x, 185};
        img->size = {120, 120};
        img->sprite = "lock";
        img->color = {0.3f, 0.3f, 0.3f, 0.7f};
    }
    bcLock->setActive(false);
    a->onPress.add([tricks] { tricks->TrickA(); });
    b->onPress.add([tricks] { tricks->TrickB(); });
    c->onPress.add([tricks] { tricks->TrickC(); });
    tricks->imga = imgA;
    tricks->imgb = imgB;
    tricks->imgc = imgC;
    tricks->btonBC = bc;
    tricks->btonBClock = bcLock;
    tricks->pied = parts.pied;
    tricks->rodillad = parts.rodillad;
    tricks->piei = parts.piei;
    tricks->rodillai = parts.rodillai;
    tricks->cadera = parts.cadera;
    tricks->mot = &root;
    addScoreViews(v, root);
    uib::layOutUpright(*v.hud, kUprightHud);
    return v;
}

void installRider(World& world) {
    AnimationSystem::install(world);
    vehicleHooks(world).add([](World& w, VehicleParts& p) {
        if (!p.root || !p.controller) return;
        RiderMount m = mountFor(*p.root, *p.controller);
        // Hips a hand's width above the seat's surface.
        if (p.seat)
            m.seat = p.root->transform().inverseTransformPoint(p.seat->transform().position()) + Vec3(0, 0.1f, 0);
        m.leftGrip = p.leftGrip;
        m.rightGrip = p.rightGrip;
        m.leftPeg = p.leftPeg;
        m.rightPeg = p.rightPeg;
        if (p.tuning && p.tuning->layout == RigLayout::Kart) m.legsForward = 55;
        else if (p.tuning && p.tuning->look.style == TunedLook::Style::Scooter) m.legsForward = 20;
        const CrashForm form = p.networked ? CrashForm::Online : p.kind ? p.kind->crash : CrashForm::Full;
        attachRiderAndStatus(w, *p.root, *p.controller, m, form);
    });
}

void addRideViewsForRide(World& world) {
    if (auto* mc = world.findObjectOfType<MotoController>()) addRideViews(world, *mc->node().root());
}


Camera* drawingCamera(World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.objectsOfType<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace dl
