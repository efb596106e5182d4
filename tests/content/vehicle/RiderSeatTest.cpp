// Every kind seats the shaped rider: hips on the seat, ankles on the pegs (the kart's floor), hands
// on the grips, and no limb through the vehicle's own body; and every look is one vehicle on its
// rig: its parts joined, its tyres on the rig's wheels, its bar where the hands hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "content/vehicle/VehicleCatalogue.h"
#include "content/vehicle/VehicleLook.h"
#include "content/vehicle/VehicleLookHookup.h"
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

// The distance from p to the triangle abc.
float distanceToTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    auto toSegment = [&](const Vec3& s, const Vec3& e) {
        const Vec3 d = e - s;
        const float len2 = glm::dot(d, d);
        const float t = len2 > 0 ? std::clamp(glm::dot(p - s, d) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (s + t * d));
    };
    const Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) > 1e-14f) {
        const Vec3 u = glm::normalize(n);
        const Vec3 q = p - glm::dot(p - a, u) * u;
        const bool inside = glm::dot(glm::cross(b - a, q - a), n) >= 0 && glm::dot(glm::cross(c - b, q - b), n) >= 0 &&
                            glm::dot(glm::cross(a - c, q - c), n) >= 0;
        if (inside) return std::abs(glm::dot(p - a, u));
    }
    return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
}

// The look's shown parts on a seated kind, each as its vertices in the vehicle root's frame.
struct LookOnRig : Seated {
    const VehicleLook* look = nullptr;
    std::vector<std::pair<const LookPart*, MeshRenderer*>> shown;
    explicit LookOnRig(const std::string& kind) : Seated(kind) {
        const VehicleKind* k = findVehicleKind(kind);
        look = k ? vehicleLookOf(*k) : nullptr;
        if (!look || !v) return;
        for (const LookPart& p : look->parts) {
            Node* n = v->findDescendant(p.name);
            MeshRenderer* r = n ? n->getComponent<MeshRenderer>() : nullptr;
            if (r && r->mesh && n->activeInHierarchy()) shown.emplace_back(&p, r);
        }
    }
};

TEST(RiderSeat, EveryLookIsOneVehicle) {
    // Parts whose boxes, grown by this much, meet are joined; a frame drawn round another wheelbase
    // leaves its fork or swing arm apart by far more.
    constexpr float reach = 0.02f;
    for (const std::string& kind : vehicleKinds()) {
        SCOPED_TRACE(kind);
        LookOnRig s(kind);
        ASSERT_TRUE(s.look);
        const std::size_t n = s.shown.size();
        std::vector<Vec3> lo(n, Vec3(1e9f)), hi(n, Vec3(-1e9f));
        for (std::size_t i = 0; i < n; ++i)
            for (const Vec3& p : s.points(*s.shown[i].second)) lo[i] = glm::min(lo[i], p), hi[i] = glm::max(hi[i], p);
        std::vector<std::size_t> group(n);
        std::iota(group.begin(), group.end(), 0);
        auto top = [&](std::size_t i) {
            while (group[i] != i) i = group[i] = group[group[i]];
            return i;
        };
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (glm::all(glm::lessThanEqual(lo[i], hi[j] + reach)) && glm::all(glm::lessThanEqual(lo[j], hi[i] + reach)))
                    group[top(i)] = top(j);
        std::map<std::size_t, std::string> pieces;
        for (std::size_t i = 0; i < n; ++i) pieces[top(i)] += " " + s.shown[i].first->name;
        std::string apart;
        for (const auto& [root, names] : pieces) apart += " |" + names;
        EXPECT_EQ(pieces.size(), 1u) << "apart:" << apart;
    }
}

TEST(RiderSeat, EveryLooksTyresAndBarsAreWhereTheRigHasThem) {
    for (const std::string& kind : vehicleKinds()) {
        SCOPED_TRACE(kind);
        LookOnRig s(kind);
        ASSERT_TRUE(s.look);
        const MotoController& mc = *s.ride.mc;
        // Each wheel anchor's tyres: centred on its axle (across the ground) and as big as its wheel.
        const struct {
            const char* anchor;
            const Node* node;
            float radius;
        } wheels[] = {{"frontWheel", mc.motoGeometry.fVisualWheel, s.ride.mc->motoGeometry.fPhysicsWheel
                                                                       ->getComponent<SphereCollider>()
                                                                       ->radius},
                      {"rearWheel", mc.motoGeometry.rPhysicsWheel,
                       mc.motoGeometry.rPhysicsWheel->getComponent<SphereCollider>()->radius}};
        for (const auto& w : wheels) {
            ASSERT_TRUE(w.node) << w.anchor;
            Vec3 lo(1e9f), hi(-1e9f);
            const Vec3 axle = s.at(w.node);
            for (const auto& [part, r] : s.shown)
                if (part->parent == w.anchor)
                    for (const Vec3& p : s.points(*r)) lo = glm::min(lo, p - axle), hi = glm::max(hi, p - axle);
            ASSERT_LT(lo.y, hi.y) << w.anchor << " has no tyre";
            EXPECT_NEAR((lo.y + hi.y) / 2, 0, 0.01f) << w.anchor;
            EXPECT_NEAR((lo.z + hi.z) / 2, 0, 0.01f) << w.anchor;
            EXPECT_NEAR((hi.y - lo.y) / 2, w.radius, 0.015f) << w.anchor << " floats or sinks";
        }
        // The drawn swing arm carries the rear axle: it ends at the wheel's hub, not short of it.
        const Vec3 rearAxle = s.at(mc.motoGeometry.rPhysicsWheel);
        float armToAxle = 1e9f;
        bool hasArm = false;
        for (const auto& [part, r] : s.shown) {
            if (part->parent != "swingArm") continue;
            hasArm = true;
            for (const Vec3& p : s.points(*r))
                armToAxle = std::min(armToAxle, glm::length(Vec2(p.y, p.z) - Vec2(rearAxle.y, rearAxle.z)));
        }
        if (hasArm) {
            EXPECT_LT(armToAxle, 0.06f) << "the swing arm stops short of the rear axle";
        }
        // The grips the hands hold are on the drawn bar (or steering wheel): the bar's surface
        // within a few cm of each.
        std::vector<Vec3> bar;
        std::vector<std::uint32_t> triangles;
        for (const auto& [part, r] : s.shown) {
            if (part->parent != "handlebar") continue;
            const auto base = std::uint32_t(bar.size());
            for (const Vec3& p : s.points(*r)) bar.push_back(p);
            for (std::uint32_t i : r->mesh->indices) triangles.push_back(base + i);
        }
        ASSERT_FALSE(triangles.empty());
        for (const char* name : {"GripLeft", "GripRight", "LeftGrip", "RightGrip"}) {
            Node* grip = s.v->findDescendant(name);
            if (!grip) continue;
            const Vec3 g = s.at(grip);
            float nearest = 1e9f;
            for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
                nearest = std::min(nearest, distanceToTriangle(g, bar[triangles[t]], bar[triangles[t + 1]],
                                                               bar[triangles[t + 2]]));
            EXPECT_LT(nearest, 0.03f) << name << " at " << g.x << ", " << g.y << ", " << g.z;
        }
    }
}

}  // namespace
}  // namespace dl
