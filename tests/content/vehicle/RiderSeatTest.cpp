// Every kind seats the shaped rider: hips on the seat, ankles on the pegs (the kart's floor), hands
// on the grips, and no limb through the vehicle's own body.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "platform/physics/RigidBody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "rider/RiderBones.h"
#include "support/RideFixture.h"

namespace dl {
namespace {

// A limb's box in the vehicle root's frame: centre, three unit axes, half-extents along them.
struct Box {
    Vec3 centre;
    std::array<Vec3, 3> axis;
    Vec3 half;
};

bool inside(const Box& b, const Vec3& p) {
    const Vec3 d = p - b.centre;
    for (int i = 0; i < 3; ++i)
        if (std::abs(glm::dot(d, b.axis[i])) > b.half[i]) return false;
    return true;
}

// The box round a mesh's vertices in its own frame, carried into the root's frame.
Box boxOf(const Mat4& toRoot, const std::vector<MeshVertex>& v) {
    Vec3 lo(1e9f), hi(-1e9f);
    auto take = [&](const MeshVertex& x) {
        lo = glm::min(lo, x.position);
        hi = glm::max(hi, x.position);
    };
    for (const MeshVertex& x : v) take(x);
    Box b;
    b.centre = Vec3(toRoot * Vec4((lo + hi) * 0.5f, 1));
    for (int i = 0; i < 3; ++i) {
        const Vec3 axis = Vec3(toRoot[i]);
        b.axis[i] = glm::normalize(axis);
        b.half[i] = (hi[i] - lo[i]) * 0.5f * glm::length(axis);
    }
    return b;
}

bool under(const Node* n, const Node* top) {
    for (; n; n = n->parent())
        if (n == top) return true;
    return false;
}

struct Seated {
    test::Ride ride;
    Node* v;
    explicit Seated(const std::string& kind) : ride(kind) {
        v = ride.mc ? &ride.mc->node() : nullptr;
        if (!v) return;
        // Held still in the standing pose while the left foot comes off the ground onto its peg.
        v->getComponent<RigidBody>()->setKinematic(true);
        ride.ride(0.6f);
    }
    Vec3 at(const Node* n) { return ride.root().inverseTransformPoint(n->transform().position()); }
    Mat4 toRoot(const Node& n) { return ride.root().worldToLocalMatrix() * n.transform().localToWorldMatrix(); }
};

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

// The quad's rider once stood in its body, the legs hidden: now they hang outside it to the footrests.
TEST(RiderSeat, TheQuadsLegsHangOutsideItsBody) {
    // What the rider touches on purpose: the seat, the pegs and floors the boots rest on, the bars.
    const std::set<std::string> touched{"saddle", "seat", "Seat", "footpegs", "footrests", "floor", "bucket"};
    const std::set<std::string> limbs{"Pelvis", "Belly",    "Torso", "Chest", "UpperArm",
                                      "Forearm", "Thigh", "Shin",  "Boot",  "BootFoot"};
    constexpr float tolerance = 0.03f;  // knees and boots may press that far into a panel
    for (const char* kind : {"QUAD"}) {
        SCOPED_TRACE(kind);
        Seated s(kind);
        ASSERT_TRUE(s.v);
        Node& v = *s.v;
        Node* rider = v.findChild("Rider");
        ASSERT_TRUE(rider);
        Node* bars = s.ride.mc->motoGeometry.handles;
        // The vehicle's surface as points: none may lie inside a limb, deeper than the tolerance.
        std::vector<std::pair<std::string, Vec3>> body;
        for (MeshRenderer* r : v.getComponentsInChildren<MeshRenderer>()) {
            const Node& n = r->node();
            if (under(&n, rider) || (bars && under(&n, bars)) || touched.count(n.name()) || !r->mesh) continue;
            if (n.name().find("yre") != std::string::npos || n.name().find("im") == 0 ||
                n.name().find("Wheel") != std::string::npos)
                continue;
            buildMeshGeometry(*r->mesh);
            const Mat4 toRoot = s.toRoot(n);
            for (const MeshVertex& x : r->mesh->vertices) body.emplace_back(n.name(), Vec3(toRoot * Vec4(x.position, 1)));
        }
        ASSERT_FALSE(body.empty());
        int checked = 0;
        for (MeshRenderer* r : rider->getComponentsInChildren<MeshRenderer>()) {
            const Node& n = r->node();
            if (!limbs.count(n.name())) continue;
            buildMeshGeometry(*r->mesh);
            Box limb = boxOf(s.toRoot(n), r->mesh->vertices);
            limb.half = glm::max(limb.half - Vec3(tolerance), Vec3(0.005f));
            ++checked;
            std::set<std::string> through;
            for (const auto& [name, point] : body)
                if (inside(limb, point)) through.insert(name);
            for (const std::string& name : through) ADD_FAILURE() << n.parent()->name() << "/" << n.name() << " through " << name;
        }
        EXPECT_EQ(checked, int(limbs.size()) * 2 - 4);  // the torso's four pieces are single
    }
}

}  // namespace
}  // namespace dl
