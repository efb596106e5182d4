// Every kind seats the shaped rider: hips on the seat, ankles on the pegs (the kart's floor), hands
// on the grips, and no limb through the vehicle's own body.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/physics/RigidBody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "rider/RiderBones.h"
#include "support/RideFixture.h"

namespace dl {
namespace {

bool under(const Node* n, const Node* top) {
    for (; n; n = n->parent())
        if (n == top) return true;
    return false;
}

// A kind held still in the standing pose, in the vehicle root's frame.
struct Seated {
    test::Ride ride;
    Node* v = nullptr;
    explicit Seated(const std::string& kind) : ride(kind) {
        if (!ride.mc) return;
        v = &ride.mc->node();
        v->getComponent<RigidBody>()->setKinematic(true);
        ride.ride(0.6f);  // the left foot has come off the ground onto its peg
    }
    Vec3 at(const Node* n) { return ride.root().inverseTransformPoint(n->transform().position()); }
    Mat4 toRoot(const Node& n) { return ride.root().worldToLocalMatrix() * n.transform().localToWorldMatrix(); }
    // Every vertex of a renderer's mesh.
    std::vector<Vec3> points(MeshRenderer& r) {
        buildMeshGeometry(*r.mesh);
        const Mat4 m = toRoot(r.node());
        std::vector<Vec3> out;
        for (const MeshVertex& x : r.mesh->vertices) out.emplace_back(m * Vec4(x.position, 1));
        return out;
    }
};

// A limb is one convex shape: a point lies inside it by the least of its distances behind the
// faces' planes (0 or less: outside).
float depthInside(const std::vector<Vec3>& limb, const std::vector<std::uint32_t>& triangles, const Vec3& p) {
    Vec3 centre(0);
    for (const Vec3& v : limb) centre += v / float(limb.size());
    float depth = 1e9f;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vec3 a = limb[triangles[t]], b = limb[triangles[t + 1]], c = limb[triangles[t + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-14f) continue;
        n = glm::normalize(n);
        if (glm::dot(n, centre - a) > 0) n = -n;
        depth = std::min(depth, -glm::dot(p - a, n));
        if (depth <= 0) return 0;
    }
    return depth;
}

TEST(RiderSeat, EveryKindSeatsTheRiderOnItsSeatPegsAndGrips) {
    for (const std::string& kind : vehicleKinds()) {
        SCOPED_TRACE(kind);
        Seated s(kind);
        ASSERT_TRUE(s.v);
        Node& v = *s.v;
        Node* seat = v.findChild("Seat");
        ASSERT_TRUE(seat);
        // The pelvis's underside on the seat's surface, over its middle.
        const Vec3 hips = s.at(v.findDescendant(bones::hips));
        EXPECT_NEAR(hips.y - 0.11f, s.at(seat).y, 0.03f);
        EXPECT_NEAR(hips.z, s.at(seat).z, 0.03f);
        EXPECT_NEAR(hips.x, 0, 0.01f);
        const struct {
            const char* bone;
            const char* anchor;
        } ends[] = {{bones::left.foot, "PegLeft"},
                    {bones::right.foot, "PegRight"},
                    {bones::left.hand, v.findDescendant("GripLeft") ? "GripLeft" : "LeftGrip"},
                    {bones::right.hand, v.findDescendant("GripRight") ? "GripRight" : "RightGrip"}};
        for (const auto& e : ends) {
            Node* anchor = v.findDescendant(e.anchor);
            ASSERT_TRUE(anchor) << e.anchor;
            EXPECT_LT(glm::length(s.at(v.findDescendant(e.bone)) - s.at(anchor)), 0.04f) << e.bone;
        }
    }
}

TEST(RiderSeat, NoLimbPassesThroughTheVehicle) {
    // What the rider rests on or holds: the seat, the pegs and floors under the boots, the bars.
    const std::set<std::string> touched{"saddle", "seat", "Seat", "footpegs", "footrests", "floor", "bucket"};
    const std::set<std::string> limbs{"Pelvis", "Belly", "Torso", "Chest", "UpperArm", "Forearm",
                                      "Thigh",  "Shin",  "Boot",  "BootFoot"};
    constexpr float tolerance = 0.03f;  // knees may press that far into a tank's side
    for (const std::string& kind : vehicleKinds()) {
        SCOPED_TRACE(kind);
        Seated s(kind);
        ASSERT_TRUE(s.v);
        Node* rider = s.v->findChild("Rider");
        ASSERT_TRUE(rider);
        Node* bars = s.ride.mc->motoGeometry.handles;
        std::vector<std::pair<std::string, Vec3>> body;  // the vehicle's surface, as its vertices
        for (MeshRenderer* r : s.v->getComponentsInChildren<MeshRenderer>()) {
            const Node& n = r->node();
            if (!r->mesh || under(&n, rider) || (bars && under(&n, bars)) || touched.count(n.name())) continue;
            for (const Vec3& p : s.points(*r)) body.emplace_back(n.name(), p);
        }
        ASSERT_FALSE(body.empty());
        int checked = 0;
        for (MeshRenderer* r : rider->getComponentsInChildren<MeshRenderer>()) {
            const Node& n = r->node();
            if (!limbs.count(n.name())) continue;
            ++checked;
            const std::vector<Vec3> limb = s.points(*r);
            Vec3 lo(1e9f), hi(-1e9f);
            for (const Vec3& p : limb) lo = glm::min(lo, p), hi = glm::max(hi, p);
            float deepest = 0;
            std::string what;
            for (const auto& [name, p] : body) {
                if (glm::any(glm::lessThan(p, lo)) || glm::any(glm::greaterThan(p, hi))) continue;
                if (const float d = depthInside(limb, r->mesh->indices, p); d > deepest) deepest = d, what = name;
            }
            EXPECT_LT(deepest, tolerance) << n.parent()->name() << "/" << n.name() << " into " << what;
        }
        EXPECT_EQ(checked, 2 * int(limbs.size()) - 4);  // the torso's four pieces are single
    }
}

}  // namespace
}  // namespace dl
