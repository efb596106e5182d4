/*
 * Draws a vehicle's body and wheels from plain boxes, cylinders and tori, sized by its
 * VehicleTuning. drawBody picks the panels by rig layout and hangs them under the node it is
 * given; visualWheel builds a wheel under whichever parent the caller chooses and returns its
 * node. Positions are local to that parent, with z growing toward the front, so the panel lengths
 * taken as frontZ - rearZ need frontZ to be the larger. No state is kept between calls, and
 * calling twice on one node adds a second set of shapes.
 */
#include "content/vehicle/VehicleLooks.h"

#include <algorithm>

#include "content/common/Shapes.h"
#include "platform/engine/Node.h"

namespace dl::looks {

// The three shapes are turned 90 degrees about z to bring their axis onto x, the axle. They hang
// on the returned node, so moving or spinning that node carries the whole wheel.
Node* visualWheel(Node& parent, const std::string& name, const Vec3& pos, float radius, float width) {
    Node* w = parent.createChild(name);
    w->transform().setLocalPosition(pos);
    // The tube's radius is the smaller of the two limits, so a thin wheel gets a thin tyre. With
    // radius 0.3 and width 0.14 it is min(0.09, 0.07) = 0.07; the ring then has radius 0.23 and
    // its outer edge still lands on 0.3, the radius asked for.
    const float tyre = std::min(radius * 0.3f, width * 0.5f);
    shapes::part(*w, "Tyre", Mesh::torus(radius - tyre, tyre), kBlack, {0, 0, 0}, {0, 0, 90});
    shapes::part(*w, "Rim", Mesh::cylinder(radius - tyre, width * 0.6f), kSteel, {0, 0, 0}, {0, 0, 90});
    shapes::part(*w, "Hub", Mesh::cylinder(radius * 0.25f, width), kDark, {0, 0, 0}, {0, 0, 90});
    return w;
}

namespace {

// Frame and seat are common to all styles; the switch adds the style's panels, and the end adds a
// battery or an engine with its exhaust. Heights hang off the seat height and lengths off the
// axles, so a retuned bike keeps its proportions.
void drawBike(Node& v, const Vec4& paint, const VehicleTuning& t) {
    using Style = TunedLook::Style;
    const TunedLook& look = t.look;
    // With frontZ 0.7 and rearZ -0.6, mid is 0.05 and len is 1.3, which makes the frame 1.0 long.
    // The wheelbase has to exceed 0.3 for the frame to have any length.
    const float mid = (t.frontZ + t.rearZ) * 0.5f;
    const float seat = look.seatHeight;
    const float len = t.frontZ - t.rearZ;
    // The engine sits half a metre below the seat but at least 0.12 above the rear axle's height.
    // A seat at 0.9 over a 0.3 wheel gives max(0.42, 0.4) = 0.42.
    const float engineY = std::max(t.rearRadius + 0.12f, seat - 0.5f);
    const Vec4& trim = look.trim;
    shapes::part(v, "Frame", Mesh::box({0.1f, 0.1f, len - 0.3f}), kSteel, {0, seat - 0.24f, mid + 0.1f}, {-8, 0, 0});
    shapes::part(v, "Seat", Mesh::box({0.26f, 0.08f, 0.72f}), kSeat, {0, seat - 0.04f, mid - 0.12f}, {0, 0, 0});
    switch (look.style) {
        case Style::Scooter:
            // Step-through: a floor for the feet, a shield ahead of the knees, the engine under the seat.
            shapes::part(v, "Floorboard", Mesh::box({0.36f, 0.06f, len * 0.45f}), trim, {0, t.rearRadius, mid + 0.15f},
                         {0, 0, 0});
            shapes::part(v, "LegShield", Mesh::box({0.44f, seat, 0.08f}), paint, {0, seat * 0.6f, t.frontZ - 0.3f},
                         {-15, 0, 0});
            shapes::part(v, "RearBody", Mesh::box({0.38f, 0.3f, 0.75f}), paint, {0, seat - 0.2f, t.rearZ + 0.3f},
                         {0, 0, 0});
            shapes::part(v, "Engine", Mesh::box({0.2f, 0.2f, 0.4f}), kDark,
                         {0.1f, t.rearRadius + 0.05f, t.rearZ + 0.2f}, {0, 0, 0});
            // Leaves the function, not just the switch: the scooter has drawn its own engine
            // beside the rear wheel, and going on would add a second one and an exhaust.
            return;
        case Style::Sport:
            // A full fairing round the front and a tail that rises over the rear wheel.
            shapes::part(v, "Fairing", Mesh::box({0.46f, 0.5f, 0.75f}), paint, {0, seat - 0.18f, t.frontZ - 0.45f},
                         {-12, 0, 0});
            shapes::part(v, "Belly", Mesh::box({0.36f, 0.18f, 0.6f}), trim, {0, engineY - 0.05f, mid + 0.15f},
                         {0, 0, 0});
            shapes::part(v, "Windscreen", Mesh::box({0.3f, 0.18f, 0.03f}), kDark,
                         {0, look.barHeight + 0.1f, t.frontZ - 0.18f}, {-35, 0, 0});
            shapes::part(v, "Tail", Mesh::box({0.26f, 0.14f, 0.55f}), paint, {0, seat + 0.04f, t.rearZ + 0.15f},
                         {-10, 0, 0});
            break;
        case Style::Mini:
            // A fat backbone from the steering head to the seat carries the fuel.
            shapes::part(v, "Backbone", Mesh::box({0.2f, 0.22f, len * 0.6f}), paint, {0, seat - 0.2f, mid + 0.2f},
                         {8, 0, 0});
            // The axle is one radius above the ground, so twice the radius is the top of the wheel
            // and the fender clears it by 0.05 at its centre.
            shapes::part(v, "Fenders", Mesh::box({0.22f, 0.05f, 0.4f}), kSteel, {0, 2 * t.rearRadius + 0.05f, t.rearZ},
                         {0, 0, 0});
            break;
        case Style::Street:
            shapes::part(v, "Tank", Mesh::box({0.36f, 0.22f, 0.5f}), paint, {0, seat + 0.02f, t.frontZ - 0.55f},
                         {-6, 0, 0});
            shapes::part(v, "SidePanels", Mesh::box({0.3f, 0.16f, 0.36f}), trim, {0, seat - 0.16f, mid - 0.2f},
                         {0, 0, 0});
            shapes::part(v, "Tail", Mesh::box({0.2f, 0.06f, 0.35f}), paint, {0, seat - 0.04f, t.rearZ + 0.05f},
                         {-8, 0, 0});
            break;
        case Style::Dirt:
        case Style::Electric:
            shapes::part(v, "Tank", Mesh::box({0.32f, 0.2f, 0.46f}), paint, {0, seat - 0.04f, t.frontZ - 0.55f},
                         {-6, 0, 0});
            shapes::part(v, "SidePanels", Mesh::box({0.3f, 0.16f, 0.4f}), trim, {0, seat - 0.16f, mid - 0.2f},
                         {0, 0, 0});
            shapes::part(v, "RearFender", Mesh::box({0.18f, 0.03f, 0.55f}), paint, {0, seat - 0.09f, t.rearZ + 0.05f},
                         {-12, 0, 0});
            break;
    }
    // Electric shares the Dirt panels above and differs only here, where a battery takes the place
    // of the engine and the exhaust.
    if (look.style == Style::Electric) {
        shapes::part(v, "Battery", Mesh::box({0.26f, 0.32f, 0.46f}), trim, {0, engineY + 0.05f, mid + 0.15f},
                     {0, 0, 0});
        return;
    }
    shapes::part(v, "Engine", Mesh::box({0.28f, 0.3f, 0.36f}), kDark, {0, engineY, mid + 0.15f}, {0, 0, 0});
    shapes::part(v, "Exhaust", Mesh::cylinder(0.05f, 0.7f), kSteel, {0.16f, seat - 0.32f, t.rearZ + 0.35f}, {75, 0, 0});
}

// Heights are fixed numbers here, so they do not follow the wheel radii; only lengths and fender
// widths follow the tuning. A front track of 0.8 gives fenders 1.1 wide, 0.15 past each wheel's
// centre.
void drawQuad(Node& v, const Vec4& paint, const VehicleTuning& t) {
    const float mid = (t.frontZ + t.rearZ) * 0.5f;
    shapes::part(v, "Chassis", Mesh::box({0.5f, 0.18f, t.frontZ - t.rearZ}), kDark, {0, 0.45f, mid}, {0, 0, 0});
    shapes::part(v, "FrontFenders", Mesh::box({t.frontTrack + 0.3f, 0.08f, 0.6f}), paint, {0, 0.78f, t.frontZ},
                 {0, 0, 0});
    shapes::part(v, "RearFenders", Mesh::box({t.rearTrack + 0.3f, 0.08f, 0.65f}), paint, {0, 0.8f, t.rearZ}, {0, 0, 0});
    shapes::part(v, "Tank", Mesh::box({0.42f, 0.22f, 0.45f}), paint, {0, 0.86f, mid + 0.3f}, {0, 0, 0});
    shapes::part(v, "Seat", Mesh::box({0.34f, 0.1f, 0.7f}), kSeat, {0, 0.88f, mid - 0.25f}, {0, 0, 0});
    shapes::part(v, "Engine", Mesh::box({0.4f, 0.3f, 0.45f}), kSteel, {0, 0.5f, mid}, {0, 0, 0});
}

void drawKart(Node& v, const Vec4& paint, const VehicleTuning& t) {
    const float mid = (t.frontZ + t.rearZ) * 0.5f;
    const float len = t.frontZ - t.rearZ;
    // Narrower than the front track, so the wheels stand clear of the floor: its edge stops 0.125
    // inside each front wheel's centre.
    shapes::part(v, "Floor", Mesh::box({t.frontTrack - 0.25f, 0.05f, len + 0.2f}), kDark, {0, 0.12f, mid}, {0, 0, 0});
    shapes::part(v, "Nose", Mesh::box({0.7f, 0.12f, 0.35f}), paint, {0, 0.18f, t.frontZ + 0.28f}, {0, 0, 0});
    shapes::part(v, "LeftPod", Mesh::box({0.18f, 0.14f, len * 0.5f}), paint, {-0.42f, 0.18f, mid}, {0, 0, 0});
    shapes::part(v, "RightPod", Mesh::box({0.18f, 0.14f, len * 0.5f}), paint, {0.42f, 0.18f, mid}, {0, 0, 0});
    shapes::part(v, "Seat", Mesh::box({0.4f, 0.35f, 0.4f}), kSeat, {0, 0.3f, mid - 0.15f}, {-15, 0, 0});
    shapes::part(v, "Engine", Mesh::box({0.3f, 0.25f, 0.3f}), kSteel, {0.35f, 0.28f, t.rearZ + 0.2f}, {0, 0, 0});
    shapes::part(v, "RearBumper", Mesh::box({t.rearTrack + 0.2f, 0.08f, 0.1f}), kDark, {0, 0.2f, t.rearZ - 0.25f},
                 {0, 0, 0});
    shapes::part(v, "SteeringColumn", Mesh::cylinder(0.02f, 0.45f), kSteel, {0, 0.32f, mid + 0.3f}, {-60, 0, 0});
}

}  // namespace

// Any layout other than Bike and Quad is drawn as a kart, so a new layout needs its own branch
// here.
void drawBody(Node& visuals, const VehicleTuning& t) {
    if (t.layout == RigLayout::Bike) drawBike(visuals, t.color, t);
    else if (t.layout == RigLayout::Quad) drawQuad(visuals, t.color, t);
    else drawKart(visuals, t.color, t);
}

}  // namespace dl::looks
