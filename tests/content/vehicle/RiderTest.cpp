#include <gtest/gtest.h>

#include "platform/render/MergedModel.h"
#include "platform/render/MeshRenderer.h"
#include "support/CrashFixture.h"
#include "support/RideFixture.h"

namespace dl {
namespace {

using testing::CrashFixture;

Vec3 at(Node* n) { return n->transform().position(); }

TEST(Rider, RigPutsFeetOnPegsHipsOnTargetAndHandsOnGrips) {
    CrashFixture f(CrashForm::Full);
    f.frames(40);  // the left foot has left its idle pose for the peg
    Node* c = f.rider.character;
    struct Case {
        const char* bone;
        Node* goal;
        float tolerance;
    } cases[] = {
        {"mixamorig:Hips", c->findDescendant("HipIKTarget"), 1e-3f},
        {"mixamorig:LeftFoot", f.rider.piei, 0.01f},
        {"mixamorig:RightFoot", f.rider.pied, 0.01f},
        {"mixamorig:LeftHand", f.root->findDescendant("LeftGrip"), 0.02f},
        {"mixamorig:RightHand", f.root->findDescendant("RightGrip"), 0.02f},
    };
    for (auto& k : cases) {
        ASSERT_TRUE(k.goal) << k.bone;
        EXPECT_LT(glm::length(at(c->findDescendant(k.bone)) - at(k.goal)), k.tolerance) << k.bone;
    }
    // Knees bend forwards, towards their hints, and the bones keep their lengths.
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        Node* up = c->findDescendant("mixamorig:" + s + "UpLeg");
        Node* knee = c->findDescendant("mixamorig:" + s + "Leg");
        Node* foot = c->findDescendant("mixamorig:" + s + "Foot");
        EXPECT_NEAR(glm::length(at(knee) - at(up)), 0.43f, 1e-3f);
        EXPECT_NEAR(glm::length(at(foot) - at(knee)), 0.42f, 1e-3f);
        EXPECT_GT(f.root->transform().inverseTransformPoint(at(knee)).z,
                  f.root->transform().inverseTransformPoint(at(foot)).z);
    }
}

TEST(Rider, FeetStayAboveTheFloorOfEveryKind) {
    // A kart's driver sits with the legs out to the pedals and a scooter's rider on the floorboard:
    // no boot may hang below the vehicle's floor, nor the kart driver's feet behind the hips.
    struct Case {
        const char* kind;
        float floor;  // the top of what the feet rest on or over
    } cases[] = {{"SMX", 0.3f}, {"SCOOTER", 0.2f}, {"DAX", 0.05f}, {"KART", 0.145f}};
    for (const Case& c : cases) {
        test::Ride r(c.kind);
        r.press(r.mc->forward);
        r.ride(1);
        const Transform& root = r.root();
        const Vec3 hips = root.inverseTransformPoint(at(r.mc->node().findDescendant("mixamorig:Hips")));
        for (const char* foot : {"mixamorig:LeftFoot", "mixamorig:RightFoot"}) {
            const Vec3 p = root.inverseTransformPoint(at(r.mc->node().findDescendant(foot)));
            EXPECT_GT(p.y - 0.08f, c.floor) << c.kind << " " << foot;  // the sole under the ankle
            if (std::string(c.kind) == "KART") {
                EXPECT_GT(p.z, hips.z + 0.5f) << foot;
            }
        }
    }
}

TEST(Rider, RiderBodyAndCopyShareTheSkeletonNames) {
    CrashFixture f(CrashForm::Full);
    Node* body = f.world.instantiate(*f.rider.ragdollTemplate, Vec3(0), identityQuat());
    ASSERT_TRUE(body);
    ASSERT_TRUE(body->findChild(bones::hips));
    ASSERT_TRUE(f.rider.animatedCopy->findChild(bones::hips));
    EXPECT_EQ(f.rider.animatedCopy->tag(), "AnimationToFollow");
    for (auto& name : bones::simulated()) {
        Node* limb = body->findDescendant(name);
        ASSERT_TRUE(limb) << name;
        EXPECT_TRUE(limb->getComponent<RigidBody>()) << name;
        EXPECT_EQ(limb->getComponent<ConfigurableJoint>() != nullptr, name != bones::hips) << name;
        EXPECT_EQ(limb->layer(), kRagdollLayer);
        Node* tracked = f.rider.animatedCopy->findDescendant(name);
        ASSERT_TRUE(tracked) << name;
        EXPECT_EQ(tracked->tag(), "TrackedLimb");
        EXPECT_TRUE(f.rider.character->findDescendant(name)) << name;
    }
    // The copy is invisible; the rider and the body are dressed alike.
    EXPECT_TRUE(f.rider.animatedCopy->getComponentsInChildren<MeshRenderer>().empty());
    EXPECT_EQ(body->getComponentsInChildren<MeshRenderer>().size(),
              f.rider.character->getComponentsInChildren<MeshRenderer>().size());
    for (const char* part : {"Helmet", "GoggleLens", "Glove", "BootFoot", "Torso", "Thigh"})
        EXPECT_TRUE(f.rider.character->findDescendant(part)) << part;
}

TEST(Rider, TheRiderDrawsAsOneLightModelInEveryPlace) {
    // A room draws 48 riders: each is one merged model of a few thousand triangles, its far mesh
    // lighter still, shared by the ride, the thrown body and the garage alike.
    CrashFixture f(CrashForm::Full);
    auto* merged = f.rider.character->getComponentInChildren<MergedRenderer>();
    ASSERT_TRUE(merged);
    ASSERT_TRUE(merged->model);
    const MergedModel& m = *merged->model;
    EXPECT_LT(m.detailed.triangles(), 4000u);
    EXPECT_GT(m.detailed.triangles(), 1500u) << "rounded, not boxes";
    EXPECT_LT(m.simple.triangles() * 2, m.detailed.triangles());
    auto standing = buildRiderSkeleton(RiderLook{}, true);
    EXPECT_EQ(standing->getComponent<MergedRenderer>()->model, merged->model);
    // The peak is part of the helmet's own mesh, so it takes the helmet's colour wherever it is.
    EXPECT_FALSE(f.rider.character->findDescendant("Peak"));
    EXPECT_TRUE(f.rider.character->findDescendant("HelmetStripe"));
}

}  // namespace
}  // namespace dl
