// A vehicle parked as another client's copy runs nothing of its own: it stays where its root was
// put, its bodies meet no ground, and moving its root carries every drawn part along.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "content/maps/Maps.h"
#include "content/online/OnlineVehicles.h"
#include "content/online/RemoteCopy.h"
#include "content/vehicle/VehicleTemplates.h"
#include "online/NetIdentity.h"
#include "online/UsernameDisplay.h"
#include "online/activeobjects.h"
#include "online/activesound.h"
#include "online/lammuot.h"
#include "online/onlinehelmet.h"
#include "online/respawnonline.h"
#include "online/rotationsync.h"
#include "platform/anim/Constraints.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Widget.h"
#include "rider/MotoAnimController.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/motosoundonline.h"
#include "vehicle/motostatusonline.h"

namespace dl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ContactCount : Behaviour {
    int* begun = nullptr;
    void onContact(const Contact&) override { ++*begun; }
};

struct Case {
    const char* kind;
    bool riddenFirst;  // parked while riding at speed, not straight from its template
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.kind << (c.riddenFirst ? " ridden" : " built"); }

class RemoteCopy : public ::testing::TestWithParam<Case> {
protected:
    World world;
    Node* root = nullptr;
    int begun = 0;

    void SetUp() override {
        setupGameWorld(world);
        world.addRoot(buildFlatGround(world));
        root = world.instantiate(vehicleTemplate(GetParam().kind), vec3::zero, identityQuat());
        ASSERT_NE(root, nullptr);
        auto* mc = root->getComponent<MotoController>();
        ASSERT_NE(mc, nullptr);
        if (GetParam().riddenFirst) {
            ui::pointerDown(mc->forward->node());
            for (int f = 0; f < 90; ++f) world.advanceFrame(kFrame);
            ASSERT_GT(glm::length(mc->rb->velocity()), 2.0f);
        }
        parkAsRemoteCopy(*root);
        for (RigidBody* b : root->getComponentsInChildren<RigidBody>(true))
            b->node().addComponent<ContactCount>()->begun = &begun;
        // One physics step places the bodies; the rider's pose rig takes its riding pose.
        world.advanceFrame(0.02f);
    }
    std::vector<Node*> drawnParts() const {
        std::vector<Node*> out;
        for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) out.push_back(&r->node());
        return out;
    }
};

TEST_P(RemoteCopy, StaysPutAndMeetsNoGroundForTwoSeconds) {
    const Vec3 at = root->transform().position();
    std::vector<Node*> parts = drawnParts();
    std::vector<Vec3> before;
    for (Node* p : parts) before.push_back(p->transform().position());
    for (int f = 0; f < 120; ++f) world.advanceFrame(kFrame);
    EXPECT_LT(glm::length(root->transform().position() - at), 1e-5f);
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_LT(glm::length(parts[i]->transform().position() - before[i]), 1e-4f) << parts[i]->path();
    EXPECT_EQ(begun, 0);
}

TEST_P(RemoteCopy, MovingItsRootMovesItsDrawnPartsAndBodies) {
    std::vector<Node*> parts = drawnParts();
    ASSERT_GT(parts.size(), 20u);  // the vehicle's panels and the rider's
    std::vector<Vec3> local;
    for (Node* p : parts) local.push_back(root->transform().inverseTransformPoint(p->transform().position()));
    std::vector<RigidBody*> bodies = root->getComponentsInChildren<RigidBody>();
    std::vector<Vec3> bodyLocal;
    for (RigidBody* b : bodies) bodyLocal.push_back(root->transform().inverseTransformPoint(b->worldCenterOfMass()));

    // As a state stream would: a little further on and turned, frame after frame.
    for (int f = 1; f <= 30; ++f) {
        root->transform().setPosition(Vec3(0.1f * float(f), 0.5f, 0.3f * float(f)));
        root->transform().setRotation(quatFromEuler(0, 3.0f * float(f), 0));
        world.advanceFrame(kFrame);
    }
    // A frame without a physics step leaves the bodies one move behind; the next step brings them.
    world.advanceFrame(0.02f);
    EXPECT_LT(glm::length(root->transform().position() - Vec3(3, 0.5f, 9)), 1e-5f);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_LT(glm::length(parts[i]->transform().position() - root->transform().transformPoint(local[i])), 1e-3f)
            << parts[i]->path();
        EXPECT_TRUE(parts[i]->getComponent<MeshRenderer>()->isActiveAndEnabled()) << parts[i]->path();
    }
    // The bodies went along (the ridden vehicle meets the copy where it is drawn).
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_LT(glm::length(bodies[i]->worldCenterOfMass() - root->transform().transformPoint(bodyLocal[i])), 1e-3f)
            << bodies[i]->node().path();
    EXPECT_EQ(begun, 0);
}

// Nothing that serves the owner, or that the owner's input drives, is left running.
TEST_P(RemoteCopy, RunsNoneOfTheOwnersBehaviours) {
    for (RigidBody* b : root->getComponentsInChildren<RigidBody>(true)) {
        EXPECT_TRUE(b->isKinematic()) << b->node().path();
        EXPECT_TRUE(b->isActiveAndEnabled()) << b->node().path();
    }
    const auto anyRunning = [&]<class T>(T*) {
        for (T* c : root->getComponentsInChildren<T>(true))
            if (c->enabled()) return c->node().path();
        return std::string();
    };
    EXPECT_EQ(anyRunning(static_cast<MotoController*>(nullptr)), "");
    EXPECT_EQ(anyRunning(static_cast<ConfigurableJoint*>(nullptr)), "");
    EXPECT_EQ(anyRunning(static_cast<AudioSource*>(nullptr)), "");
    EXPECT_EQ(anyRunning(static_cast<Camera*>(nullptr)), "");
    EXPECT_EQ(anyRunning(static_cast<Canvas*>(nullptr)), "");
    EXPECT_EQ(anyRunning(static_cast<MobileButtonHandler*>(nullptr)), "");
    EXPECT_EQ(anyRunning(static_cast<CrashStatus*>(nullptr)), "");
    // The rider is still drawn in its riding pose.
    EXPECT_NE(root->getComponentInChildren<Rig>(), nullptr);
}

// The copy keeps its colliders: the ridden vehicle meets it where it is drawn, and it does not
// give way, since its owner, not this World, moves it.
TEST(RemoteCopyInTheWay, TheRiddenVehicleMeetsItAndItStaysPut) {
    World world;
    setupGameWorld(world);
    world.addRoot(buildFlatGround(world));
    Node* copy = world.instantiate(vehicleTemplate("QUAD"), Vec3(0, 0, 6), quatFromEuler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    parkAsRemoteCopy(*copy);
    Node* ridden = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
    ASSERT_NE(ridden, nullptr);
    int met = 0;
    struct MeetsCopy : Behaviour {
        Node* copy = nullptr;
        int* met = nullptr;
        void onContact(const Contact& c) override {
            if (c.otherNode && c.otherNode->root() == copy) ++*met;
        }
    };
    for (RigidBody* b : ridden->getComponentsInChildren<RigidBody>()) {
        auto* m = b->node().addComponent<MeetsCopy>();
        m->copy = copy, m->met = &met;
    }
    world.advanceFrame(0.02f);
    const Vec3 at = copy->transform().position();
    ui::pointerDown(ridden->getComponent<MotoController>()->forward->node());
    for (int f = 0; f < 180 && met == 0; ++f) world.advanceFrame(kFrame);
    EXPECT_GT(met, 0);
    for (int f = 0; f < 30; ++f) world.advanceFrame(kFrame);
    EXPECT_LT(glm::length(copy->transform().position() - at), 1e-5f);
    EXPECT_LT(ridden->transform().position().z, 6.0f);
}

template <class T>
std::vector<const Behaviour*> partsOf(const Node& root) {
    std::vector<const Behaviour*> out;
    for (T* c : root.getComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

// Another player's copy as the online ride builds it: besides its looks and colliders it keeps
// what its stream moves, its name label and its dress from the owner's record, and runs nothing
// that serves the owner or simulates the vehicle. Every kind, since each builds its own parts.
TEST(RemoteCopyOnline, KeepsItsStreamLabelAndDressAndRunsNoneOfTheOwnersParts) {
    struct Row {
        const char* what;
        std::vector<const Behaviour*> (*parts)(const Node&);
        bool on;
    };
    const Row rows[] = {
        {"rigid bodies", partsOf<RigidBody>, true},
        {"colliders", partsOf<Collider>, true},
        {"renderers", partsOf<MeshRenderer>, true},
        {"pose rig", partsOf<Rig>, true},
        {"rig constraints", partsOf<RigConstraint>, true},
        {"identity", partsOf<NetIdentity>, true},
        {"pose interpolator", partsOf<lammuot>, true},
        {"handlebar interpolator", partsOf<rotationsync>, true},
        {"name label", partsOf<UsernameDisplay>, true},
        {"texts", partsOf<Text>, true},
        {"helmet applier", partsOf<onlinehelmet>, true},
        {"controller", partsOf<MotoController>, false},
        {"joints", partsOf<ConfigurableJoint>, false},
        {"sounds", partsOf<AudioSource>, false},
        {"online sound", partsOf<motosoundonline>, false},
        {"crash status", partsOf<motostatusonline>, false},
        {"owner parts switch", partsOf<activeobjects>, false},
        {"owner sound switch", partsOf<activesound>, false},
        {"respawn", partsOf<respawnonline>, false},
        {"cameras", partsOf<Camera>, false},
        {"controls canvas", partsOf<Canvas>, false},
        {"buttons", partsOf<Button>, false},
        {"rider animation", partsOf<MotoAnimController>, false},
    };
    for (const VehicleKind& kind : vehicleCatalogue()) {
        if (!kind.buildable()) continue;
        SCOPED_TRACE(kind.caption);
        net::NullRoomService rooms;  // outlives the World, whose copies detach from it as they go
        World world;
        setupGameWorld(world);
        world.addRoot(buildFlatGround(world));
        net::NetObject o;
        o.owner = 2;
        o.id = net::ObjectId(o.owner) * net::kObjectsPerActor + 1;
        Node* copy = placeNetworkedVehicle(world, rooms, o, networkedVehicleTemplate(kind));
        ASSERT_NE(copy, nullptr);
        for (int f = 0; f < 3; ++f) world.advanceFrame(kFrame);
        for (const Row& row : rows) {
            const std::vector<const Behaviour*> parts = row.parts(*copy);
            EXPECT_FALSE(parts.empty()) << row.what;
            for (const Behaviour* p : parts) EXPECT_EQ(p->enabled(), row.on) << row.what << ": " << p->describe();
        }
        for (RigidBody* b : copy->getComponentsInChildren<RigidBody>(true)) EXPECT_TRUE(b->isKinematic());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemoteCopy,
                         ::testing::Values(Case{"SMX", false}, Case{"SMX", true}, Case{"QUAD", false},
                                           Case{"KART", true}, Case{"SCOOTER", false}),
                         [](const auto& info) {
                             std::string n = info.param.kind;
                             return n + (info.param.riddenFirst ? "Ridden" : "Built");
                         });

}  // namespace
}  // namespace dl
