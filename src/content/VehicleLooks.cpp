/*
 * Draws vehicles from simple boxes, cylinders and rings, with no physics attached. drawBody picks
 * one of three body shapes from the tuning's layout and places its parts by the axle positions, so
 * a longer wheelbase stretches or moves them. visualWheel is separate, because wheels hang on
 * nodes of their own.
 */
#include "content/VehicleLooks.h"

#include <algorithm>

#include "content/Shapes.h"
#include "platform/engine/Node.h"

namespace dl::looks {

// Returns the new wheel node so the caller can keep it and turn it; the three parts are its
// children and follow.
Node* visualWheel(Node& parent, const std::string& name, const Vec3& pos, float radius, float width) {
    Node* w = parent.createChild(name);
    w->transform().setLocalPosition(pos);
    // The tyre is limited by both measures. Radius 0.35 and width 0.12 give min(0.105, 0.06) =
    // 0.06, so the ring's centre line lies at 0.29 and its outer edge is back at 0.35.
    const float tyre = std::min(radius * 0.3f, width * 0.5f);
    shapes::part(*w, "Tyre", Mesh::torus(radius - tyre, tyre), kBlack, {0, 0, 0}, {0, 0, 90});
    shapes::part(*w, "Rim", Mesh::cylinder(radius - tyre, width * 0.6f), kSteel, {0, 0, 0}, {0, 0, 90});
    shapes::part(*w, "Hub", Mesh::cylinder(radius * 0.25f, width), kDark, {0, 0, 0}, {0, 0, 90});
    return w;
}

namespace {

// Heights are fixed and the z positions follow the axles. The frame is 0.3 shorter than the
// wheelbase: axles at 0.7 and -0.7 give 1.1, and the wheelbase must exceed 0.3 for a usable box.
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

// The fenders are 0.3 wider than their track, so they reach 0.15 past each wheel's centre.
void drawQuad(Node& v, const Vec4& paint, const VehicleTuning& t) {
    const float mid = (t.frontZ + t.rearZ) * 0.5f;
    shapes::part(v, "Chassis", Mesh::box({0.5f, 0.18f, t.frontZ - t.rearZ}), kDark, {0, 0.45f, mid}, {0, 0, 0});
    shapes::part(v, "FrontFenders", Mesh::box({t.frontTrack + 0.3f, 0.08f, 0.6f}), paint, {0, 0.78f, t.frontZ}, {0, 0, 0});
    shapes::part(v, "RearFenders", Mesh::box({t.rearTrack + 0.3f, 0.08f, 0.65f}), paint, {0, 0.8f, t.rearZ}, {0, 0, 0});
    shapes::part(v, "Tank", Mesh::box({0.42f, 0.22f, 0.45f}), paint, {0, 0.86f, mid + 0.3f}, {0, 0, 0});
    shapes::part(v, "Seat", Mesh::box({0.34f, 0.1f, 0.7f}), kSeat, {0, 0.88f, mid - 0.25f}, {0, 0, 0});
    shapes::part(v, "Engine", Mesh::box({0.4f, 0.3f, 0.45f}), kSteel, {0, 0.5f, mid}, {0, 0, 0});
}

// The floor is 0.25 narrower than the front track, which leaves room for the wheels at its sides.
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

// A layout that is neither Bike nor Quad is drawn as a kart, so a new layout needs its own branch
// here.
void drawBody(Node& visuals, const VehicleTuning& t) {
    if (t.layout == RigLayout::Bike) drawBike(visuals, t.color, t);
    else if (t.layout == RigLayout::Quad) drawQuad(visuals, t.color, t);
    else drawKart(visuals, t.color, t);
}

}  // namespace dl::looks
