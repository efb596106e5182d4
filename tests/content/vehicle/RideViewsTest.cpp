/*
 * Runs the offline ride in a full game world, without opening a window, and checks which camera
 * draws, where the view helpers sit and what a crash and its retry do. Ride stores the kind, lays
 * flat ground, loads the scene and lets it settle. The tests then act as a player would, through
 * the on-screen buttons, or force a crash by setting the status's dislodged flag. They step some
 * frames where the change needs them and read the outcome from drawingCamera, RideWatch and the
 * scene's nodes.
 */
#include <gtest/gtest.h>

#include "RideWatch.h"
#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/vehicle/RideViews.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Widget.h"
#include "profile/ProfileKeys.h"
#include "rider/MotoCamera.h"
#include "rider/cabezavista.h"
#include "rider/camaravision.h"
#include "rider/followhead.h"
#include "rider/followrpoint.h"
#include "rider/pppcam.h"
#include "rider/vista.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/MotoStatus.h"
#include "vehicle/mstatusofline.h"

namespace dl {
namespace {

// The offline ride of one kind on the flat ground.
struct Ride {
    World world;
    // The order matters: the kind and the ground hook must be in place before the scene loads, as
    // the load builds the ride from them. The 30 frames give the vehicle half a second to settle
    // on its wheels.
    explicit Ride(const std::string& kind) {
        profile::keys::numbie.set(world.profile(), kind);
        setupGameWorld(world);
        RideWatch::install(world);
        world.addSceneHook([](World& w) { w.addRoot(buildFlatGround(w)); });
        world.loadSceneNow("Game");
        frames(30);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.advanceFrame(1.0f / 60);
    }
    // Searched afresh on each call, because a retry can replace the vehicle and leave an older
    // pointer stale.
    Node* vehicle() { return world.findObjectOfType<MotoController>()->node().root(); }
    // Goes through the roots in order and returns the first match, or null when no root holds the
    // name.
    Node* find(const char* name) {
        for (auto& r : world.roots())
            if (Node* n = r->findDescendant(name)) return n;
        return nullptr;
    }
    // A full tap with no frame between down and up. A missing button fails the test, but the
    // assertion only leaves this helper, so the caller carries on.
    void press(const char* name) {
        Node* n = find(name);
        ASSERT_TRUE(n) << name;
        ui::pointerDown(*n);
        ui::pointerUp(*n);
    }
};

// Checks first that each follower is wired to the right camera and vehicle, then that it computes
// the right pose. The followers are ticked by hand, with no world frame in between, so physics and
// the chase camera can't move what the test has just placed.
TEST(RideViews, TheFollowersMarkTheHeadPointTheChaseAimAndTheHeadingOnTheGround) {
    Ride r("SMX");
    Node* vehicle = r.vehicle();
    Node* chase = r.find("ChaseCamera");
    ASSERT_TRUE(chase);
    auto* vision = chase->getComponent<camaravision>();
    ASSERT_TRUE(vision);
    EXPECT_EQ(vision->motoController, vehicle->getComponent<MotoController>());
    Node* headPoint = r.find("HeadPoint");
    Node* aimPoint = r.find("ChaseAim");
    Node* marker = r.find("GroundMarker");
    ASSERT_TRUE(headPoint && aimPoint && marker);
    auto* head = headPoint->getComponent<cabezavista>();
    auto* follow = aimPoint->getComponent<followhead>();
    auto* aim = aimPoint->getComponent<vista>();
    auto* ground = marker->getComponent<followrpoint>();
    ASSERT_TRUE(head && follow && aim && ground);
    EXPECT_EQ(head->cameravista, &chase->transform());
    EXPECT_EQ(head->bikepos, &vehicle->transform());
    EXPECT_EQ(follow->targetObject, &chase->transform());
    EXPECT_EQ(aim->target, vehicle);
    EXPECT_EQ(aim->bikepos, &vehicle->transform());
    EXPECT_EQ(ground->targetObj, &vehicle->transform());

    struct Case {
        Vec3 vehicle, euler, chase;
    };
    // In the first case the head point belongs at (1, 3.2, 2): x and z from the camera, height
    // from the vehicle's 2 plus 1.2. The aim then looks from (1, 4, 2) towards (3, 0.8, 7), and
    // the ground marker sits at (3, 0.5, 7).
    for (const Case& c : {Case{{3, 2, 7}, {10, 30, 0}, {1, 4, 2}},
                          {{-5, 0.4f, 1}, {-20, 200, 15}, {-4, 3, -4}},
                          {{0, 6, -9}, {0, 300, -30}, {2, 7.5f, -14}}}) {
        vehicle->transform().setPosition(c.vehicle);
        vehicle->transform().setRotation(quatFromEuler(c.euler.x, c.euler.y, c.euler.z));
        chase->transform().setPosition(c.chase);
        head->frameTick();
        // follow and aim share one node. follow has to go first, since the direction expected
        // below starts from the chase position it moves the node to.
        follow->frameTick();
        aim->frameTick();
        ground->frameTick();
        const auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; };
        EXPECT_TRUE(near(headPoint->transform().position(), {c.chase.x, c.vehicle.y + 1.2f, c.chase.z})) << c.vehicle.x;
        EXPECT_TRUE(near(aimPoint->transform().position(), c.chase)) << c.vehicle.x;
        const Vec3 under{c.vehicle.x, c.vehicle.y - 1.2f, c.vehicle.z};
        EXPECT_TRUE(near(aimPoint->transform().forward(), glm::normalize(under - c.chase))) << c.vehicle.x;
        EXPECT_TRUE(near(marker->transform().position(), {c.vehicle.x, 0.5f, c.vehicle.z})) << c.vehicle.x;
        // Only the yaw is kept, so a pitched or rolling vehicle still leaves the marker flat on
        // the ground and upright.
        const Vec3 heading = quatFromEuler(0, vehicle->transform().eulerAngles().y, 0) * vec3::forward;
        EXPECT_TRUE(near(marker->transform().forward(), heading)) << c.vehicle.x;
        EXPECT_TRUE(near(marker->transform().up(), vec3::up)) << c.vehicle.x;
    }
}

// Covers both crash statuses: SMX carries the full MotoStatus with a ragdoll, QUAD and KART the
// plain mstatusofline without one. Panel and crash camera must behave the same for both; only the
// way the retry restores the ride differs.
TEST(RideViews, EveryKindCrashesOntoThePanelAndItsRetryPutsTheRiderBack) {
    for (const char* kind : {"SMX", "QUAD", "KART"}) {
        Ride r(kind);
        Node* panel = r.find("CrashPanel");
        ASSERT_TRUE(panel) << kind;
        EXPECT_FALSE(panel->activeSelf());
        Node* first = r.vehicle();
        const bool full = first->getComponent<MotoStatus>() != nullptr;
        EXPECT_EQ(full, std::string(kind) == "SMX") << kind;
        if (full) first->getComponent<MotoStatus>()->dislodged = true;
        else first->getComponent<mstatusofline>()->dislodged = true;
        // The flag alone does nothing visible until frames run; two are enough for the status to
        // react and the panel to open.
        r.frames(2);
        EXPECT_TRUE(panel->activeSelf()) << kind;
        EXPECT_EQ(RideWatch::of(r.world)->crashes(), 1);
        const RideTraceFields crashed = rideTraceFields(r.world);
        EXPECT_TRUE(crashed.dislodged);
        EXPECT_EQ(crashed.ragdoll, full);
        // The crash view draws: it sits on the chase camera.
        EXPECT_EQ(drawingCamera(r.world)->node().name(), "CrashView");

        r.press("retry");
        r.frames(2);
        Node* now = r.vehicle();
        EXPECT_FALSE(rideTraceFields(r.world).dislodged) << kind;
        EXPECT_FALSE(r.find("CrashPanel")->activeSelf());
        EXPECT_EQ(drawingCamera(r.world)->node().name(), "FirstPersonView");
        // The full status never clears a crash: its retry reloads the ride.
        EXPECT_EQ(now != first, full) << kind;
        // Still one: neither the retry nor the reload may count as a second crash.
        EXPECT_EQ(RideWatch::of(r.world)->crashes(), 1);
    }
}

// The rider must take over the bike's speed when thrown, stay in one piece, and become what the
// camera follows.
TEST(RideViews, TheThrownBodyFliesOnWithTheBikeHoldsTogetherAndTheCameraFollowsIt) {
    Ride r("SMX");
    auto* mc = r.world.findObjectOfType<MotoController>();
    ui::pointerDown(mc->forward->node());
    r.frames(300);
    // Speed, place and direction are all noted before the crash, because afterwards the bike
    // itself tumbles and slows.
    const float speed = glm::length(mc->rb->velocity());
    ASSERT_GT(speed, 10);
    const Vec3 crashAt = r.vehicle()->transform().position();
    const Vec3 ahead = mc->transform().forward();
    auto* s = r.vehicle()->getComponent<MotoStatus>();
    s->dislodged = true;
    r.frames(2);
    ASSERT_TRUE(s->instantiatedRagdoll);
    Node* body = s->instantiatedRagdoll.get();
    Node* hips = body->findChild("mixamorig:Hips");
    // Leaves room for what the body loses in its first frames: thrown at 20 m/s, the hips must
    // still do more than 14.
    EXPECT_GT(glm::length(hips->getComponent<RigidBody>()->velocity()), 0.7f * speed);
    r.frames(180);
    const Vec3 h = hips->transform().position();
    // Flew on ahead: a body left at rest would stay within a metre or two of the crash.
    EXPECT_GT(glm::dot(h - crashAt, ahead), 5);
    // Checks each limb against the hips, so a joint that let go would show up as a limb drifting
    // away.
    for (RigidBody* limb : body->getComponentsInChildren<RigidBody>())
        EXPECT_LT(glm::length(limb->transform().position() - h), 1.2f) << limb->node().name();
    EXPECT_GT(h.y, 0);  // on the ground, not through it
    EXPECT_EQ(r.world.findObjectOfType<MotoCamera>()->target.get(), hips);
    EXPECT_LT(glm::length(drawingCamera(r.world)->transform().position() - h), 8);
}

// Rides for two seconds, crashes, then gives the wreck five seconds to come to rest before its
// height is checked.
TEST(RideViews, ACrashedVehicleLiesOnTheGroundNotInIt) {
    for (const char* kind : {"SMX", "QUAD"}) {
        Ride r(kind);
        auto* mc = r.world.findObjectOfType<MotoController>();
        ui::pointerDown(mc->forward->node());
        r.frames(120);
        // The shared CrashStatus type reaches the flag on both kinds, so there is no need to tell
        // them apart here.
        if (auto* s = r.vehicle()->getComponent<CrashStatus>()) s->dislodged = true;
        r.frames(300);
        // A crash must have switched the controller off; otherwise the heights below would be
        // those of a bike still being ridden.
        ASSERT_FALSE(mc->enabled()) << kind;
        // The wheels' own colliders are off; their stand-ins keep them out of the ground.
        for (Node* w : {mc->motoGeometry.fPhysicsWheel, mc->motoGeometry.rPhysicsWheel})
            EXPECT_GT(w->transform().position().y, 0.1f) << kind << " " << w->name();
        // The small negative allowance is for the body's own origin, which may dip slightly when
        // the bike lies over.
        EXPECT_GT(mc->transform().position().y, -0.1f) << kind;
    }
}

TEST(RideViews, RideOpensInFirstPersonAndTheViewButtonSwitches) {
    Ride r("SMX");
    EXPECT_EQ(drawingCamera(r.world)->node().name(), "FirstPersonView");
    // The chase camera already tracks the vehicle while the first-person view draws, so it has a
    // target when the view switches.
    EXPECT_EQ(r.world.findObjectOfType<MotoCamera>()->target.get(), r.vehicle());
    r.press("view");
    r.frames(1);
    EXPECT_EQ(drawingCamera(r.world)->node().name(), "ThirdPersonView");
    r.press("view");
    r.frames(1);
    EXPECT_EQ(drawingCamera(r.world)->node().name(), "FirstPersonView");
}

// Riding in first person, every kind's view holds both grips with the gloves on them and the road
// 15 m ahead, on a landscape window as wide as 16:9 or as narrow as 4:3, and the rider's own helmet
// lies wholly inside the near plane.
TEST(RideViews, FirstPersonShowsTheBarsTheGlovesAndTheRoadAheadOfEveryKind) {
    for (const std::string& kind : vehicleKinds()) {
        Ride r(kind);
        Camera* cam = drawingCamera(r.world);
        ASSERT_TRUE(cam) << kind;
        ASSERT_EQ(cam->node().name(), "FirstPersonView") << kind;
        const Transform& view = cam->transform();
        const Transform& root = r.vehicle()->transform();
        // Half the picture's height at one metre ahead. The width is this times the aspect, so a
        // narrower window loses only the sides.
        const float tanHalf = std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
        // Works in the camera's own space and keeps 5% clear of each edge. With a 60 degree field
        // of view, a point 2 m ahead may be up to 1.10 m above or below the centre and, at 4:3,
        // 1.46 m to either side.
        auto inView = [&](const Vec3& world, float aspect) {
            const Vec3 p = view.inverseTransformPoint(world);
            return p.z > cam->nearClip && std::abs(p.y) < 0.95f * tanHalf * p.z &&
                   std::abs(p.x) < 0.95f * tanHalf * aspect * p.z;
        };
        const Vec3 road = root.position() + root.forward() * 15.0f;
        Node* character = r.vehicle()->findDescendant("Rider");
        ASSERT_TRUE(character) << kind;
        // The window is never resized: the same camera pose is tested against both shapes.
        for (float aspect : {16 / 9.0f, 4 / 3.0f}) {
            EXPECT_TRUE(inView(road, aspect)) << kind << " " << aspect;
            // Grips by the rig's names (the kart's are on its wheel), then the gloved hands.
            for (const char* name :
                 {"LeftGrip", "RightGrip", "GripLeft", "GripRight", "mixamorig:LeftHand", "mixamorig:RightHand"})
                if (Node* n = r.vehicle()->findDescendant(name)) {
                    EXPECT_TRUE(inView(n->transform().position(), aspect)) << kind << " " << name << " " << aspect;
                }
        }
        Node* helmet = character->findDescendant("Helmet");
        ASSERT_TRUE(helmet) << kind;
        // The farthest the helmet may extend from the eye. Anything nearer than the near plane is
        // not drawn, so this holds whichever way the head turns: 0.05 m between the centres gives
        // 0.195, which nearClip has to exceed.
        const float reach = glm::length(helmet->transform().position() - view.position()) + 0.145f;
        EXPECT_LT(reach, cam->nearClip) << kind;
    }
}

// The help H shows, on a button a finger can press.
TEST(RideViews, TheHelpButtonShowsAndHidesTheHelp) {
    Ride r("SMX");
    UiSystem& ui = UiSystem::install(r.world);
    ASSERT_FALSE(ui.helpVisible());
    // No frame is stepped before the check, so the button must act within the press itself.
    r.press("help");
    EXPECT_TRUE(ui.helpVisible());
    r.press("help");
    EXPECT_FALSE(ui.helpVisible());
}

// Builds its world by hand because Ride loads the scene in its constructor, and alltricks has to
// be stored before that. Exactly one of the buttons and their lock may exist, while trick A is
// there either way.
TEST(RideViews, TrickButtonsBAndCAreLockedUntilAlltricks) {
    for (int all : {0, 1}) {
        World w;
        profile::keys::alltricks.set(w.profile(), all);
        setupGameWorld(w);
        w.addSceneHook([](World& x) { x.addRoot(buildFlatGround(x)); });
        w.loadSceneNow("Game");
        w.advanceFrame(1.0f / 60);
        EXPECT_EQ(w.find("TricksBC") != nullptr, all == 1);
        EXPECT_EQ(w.find("TricksBCLock") != nullptr, all == 0);
        EXPECT_TRUE(w.find("trickA"));
    }
}

}  // namespace
}  // namespace dl
