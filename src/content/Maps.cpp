#include "content/Maps.h"

#include <cmath>

#include "content/Shapes.h"
#include "platform/physics/Collider.h"

namespace dl {

namespace {

const Vec4 kGrass{0.32f, 0.5f, 0.22f, 1};
const Vec4 kDirt{0.52f, 0.38f, 0.24f, 1};
const Vec4 kPackedDirt{0.45f, 0.32f, 0.2f, 1};
const Vec4 kRamp{0.6f, 0.44f, 0.28f, 1};
const Vec4 kWhite{0.95f, 0.95f, 0.95f, 1};
const Vec4 kRed{0.85f, 0.15f, 0.12f, 1};

// A solid box: drawn and collidable.
Node* solid(Node& parent, const std::string& name, const Vec3& size, const Vec4& color, const Vec3& pos, const Vec3& euler) {
    Node* n = shapes::part(parent, name, Mesh::box(size), color, pos, euler);
    n->addComponent<BoxCollider>()->size = size;
    return n;
}

constexpr float kSlab = 0.4f;  // thickness of ramp slabs

// A slab rising (or falling) over `length` along z from ground level at zStart, `rise` metres.
void slope(Node& parent, const std::string& name, float x, float zStart, float length, float base, float rise, float width) {
    const float angle = std::atan2(rise, length);
    const float run = std::sqrt(length * length + rise * rise);
    const float cy = base + rise * 0.5f - kSlab * 0.5f * std::cos(angle);
    const float cz = zStart + length * 0.5f + kSlab * 0.5f * std::sin(angle);
    solid(parent, name, {width, kSlab, run}, kRamp, {x, cy, cz}, {-angle * kRad2Deg, 0, 0});
}

void bump(Node& parent, const std::string& name, float x, float z, float height, float length, float width) {
    slope(parent, name + "Up", x, z, length, 0, height, width);
    slope(parent, name + "Down", x, z + length, length, height, -height, width);
}

// The track's outer berm: a slope rising from the lane's edge to a crest, then a longer, gentler
// fall back to the grass, so a rider who runs wide is turned back or lands on a downslope, never
// dropped off an edge. Its height depends only on the distance from the centre line, and every
// rising slab is tangent to that one bowl-shaped surface, so neighbours overlap with their ends
// buried: no step where two pieces meet.
constexpr float kLaneHalf = 5;
constexpr float kBermToe = kLaneHalf + 0.5f;  // from the centre line; the kerb lies between
constexpr float kBermRise = 6;                // horizontal run of the rising face
constexpr float kBermUp = 15 * kDeg2Rad;
constexpr float kBermDown = 11 * kDeg2Rad;
constexpr float kBermThick = 1.5f;
const float kBermHeight = kBermRise * std::tan(kBermUp);
const float kBermFall = kBermHeight / std::tan(kBermDown);

// One berm piece along `tangent` (heading in degrees), `off` metres outward of the centre line at
// `at`, whose outward direction is `outward`.
void bermPiece(Node& parent, const std::string& name, const Vec3& at, const Vec3& outward, float heading, float length,
               const Vec4& upColor) {
    // The rising face starts just below the ground, so no lip shows at the toe.
    const float sink = 0.3f;
    const float upRun = kBermRise + sink;
    const float upWidth = upRun / std::cos(kBermUp);
    const float upMid = kBermToe - sink + upRun * 0.5f;
    const float upTop = kBermHeight - upRun * 0.5f * std::tan(kBermUp);
    const Vec3 upPos = at + outward * (upMid + kBermThick * 0.5f * std::sin(kBermUp)) +
                       Vec3{0, upTop - kBermThick * 0.5f * std::cos(kBermUp), 0};
    solid(parent, name + "Up", {upWidth, kBermThick, length}, upColor, upPos, {0, heading, -kBermUp * kRad2Deg});
    const float downRun = kBermFall + sink / std::tan(kBermDown);
    const float downWidth = downRun / std::cos(kBermDown);
    const float downMid = kBermToe + kBermRise + downRun * 0.5f;
    const float downTop = kBermHeight - downRun * 0.5f * std::tan(kBermDown);
    const Vec3 downPos = at + outward * (downMid - kBermThick * 0.5f * std::sin(kBermDown)) +
                         Vec3{0, downTop - kBermThick * 0.5f * std::cos(kBermDown), 0};
    solid(parent, name + "Down", {downWidth, kBermThick, length}, kGrass, downPos, {0, heading, kBermDown * kRad2Deg});
}

// A flat 180° turn on the ground itself, so nothing under the lane can snag a wheel; `yaw0` is
// the heading at its entry. Kerbs mark both edges and the berm's face is striped red and white.
void turn(Node& parent, const std::string& name, const Vec3& centre, float radius, float yaw0) {
    const int segments = 18;
    const float step = kPi / segments;
    const float outer = radius + kBermToe + kBermRise + kBermFall;
    for (int i = 0; i <= segments; ++i) {
        const float yaw = yaw0 * kDeg2Rad + step * static_cast<float>(i);
        const Vec3 outward{-std::cos(yaw), 0, std::sin(yaw)};
        const Vec3 at = centre + outward * radius;
        const std::string id = name + std::to_string(i);
        const float heading = yaw * kRad2Deg;
        // Alternate heights keep overlapping drawn pieces from flickering.
        const float lift = i % 2 ? 0.004f : 0.0f;
        shapes::part(parent, id + "Lane", Mesh::box({2 * kLaneHalf, 0.02f, (radius + kLaneHalf) * step * 1.1f}),
                     i % 2 ? kPackedDirt : kDirt, at + Vec3{0, lift, 0}, {0, heading, 0});
        for (float side : {-1.0f, 1.0f}) {
            const float r = radius + side * (kLaneHalf + 0.25f);
            shapes::part(parent, id + (side < 0 ? "KerbIn" : "KerbOut"), Mesh::box({0.5f, 0.03f, r * step * 1.02f}),
                         i % 2 ? kRed : kWhite, centre + outward * r + Vec3{0, 0.01f, 0}, {0, heading, 0});
        }
        bermPiece(parent, id + "Berm", at, outward, heading, outer * step * 1.1f, i % 2 ? kRed : kWhite);
    }
}

void strip(Node& parent, const std::string& name, float x, float z0, float z1, float width) {
    shapes::part(parent, name, Mesh::box({width, 0.02f, std::abs(z1 - z0)}), kDirt, {x, 0.0f, (z0 + z1) * 0.5f}, {0, 0, 0});
}

}  // namespace

std::unique_ptr<Node> buildFlatGround(World&) {
    auto root = Node::create("FlatGround");
    Node* g = solid(*root, "Ground", {2000, 1, 2000}, kGrass, {0, -0.5f, 0}, {0, 0, 0});
    (void)g;
    for (int i = -10; i <= 10; ++i)  // distance markers every 20 m, so motion shows
        shapes::part(*root, "Marker" + std::to_string(i), Mesh::box({30, 0.02f, 0.3f}), kWhite, {0, 0.005f, i * 20.0f}, {0, 0, 0});
    return root;
}

std::unique_ptr<Node> buildTrack1(World&) {
    auto root = Node::create("track1");
    Node& r = *root;
    const float w = 10;
    // Wide enough that a rider who leaves the track meets no edge to fall off.
    solid(r, "Ground", {2000, 1, 2000}, kGrass, {25, -0.5f, 50}, {0, 0, 0});

    // Start area at the origin, facing +z.
    shapes::part(r, "StartPad", Mesh::box({14, 0.02f, 12}), kPackedDirt, {0, 0.005f, -2}, {0, 0, 0});
    shapes::part(r, "StartLine", Mesh::box({w, 0.03f, 0.4f}), kWhite, {0, 0.01f, 1.5f}, {0, 0, 0});
    for (float x : {-6.0f, 6.0f}) shapes::part(r, x < 0 ? "GatePostLeft" : "GatePostRight", Mesh::cylinder(0.15f, 4), kWhite, {x, 2, 1.5f}, {0, 0, 0});
    shapes::part(r, "GateBanner", Mesh::box({12.3f, 0.8f, 0.1f}), kRed, {0, 4.2f, 1.5f}, {0, 0, 0});

    // Front straight: whoops, a kicker, a tabletop. The whoops are long and low enough that a
    // short four-wheeler rolls over them rather than being pitched end over end, and the kicker
    // lands on flat ground well short of the table at any speed the vehicles reach.
    strip(r, "FrontStraight", 0, 4, 110, w);
    for (int i = 0; i < 4; ++i) bump(r, "Whoop" + std::to_string(i), 0, 14.0f + i * 6.0f, 0.25f, 3.0f, w);
    slope(r, "Kicker", 0, 44, 5, 0, 1.0f, 6);
    // A low table with long faces: at full speed a crest pitches the bike's nose down in
    // proportion to its angle, so these stay shallow enough to land on the wheels.
    slope(r, "TableUp", 0, 76, 8, 0, 0.6f, w);
    solid(r, "TableTop", {w, kSlab, 8}, kRamp, {0, 0.6f - kSlab / 2, 88}, {0, 0, 0});
    slope(r, "TableDown", 0, 92, 8, 0.6f, -0.6f, w);

    // First turn (right, 180°), back straight with rollers, second turn; the berm runs round the
    // whole outside, the straights' pieces lying in the same planes as the turns' first slabs.
    turn(r, "TurnA", {25, 0, 110}, 25, 0);
    strip(r, "BackStraight", 50, -10, 110, w);
    for (int i = 0; i < 3; ++i) bump(r, "Roller" + std::to_string(i), 50, 30.0f + i * 14.0f, 0.5f, 3.0f, w);
    turn(r, "TurnB", {25, 0, -10}, 25, 180);
    bermPiece(r, "FrontBerm", {0, 0, 50}, {-1, 0, 0}, 0, 120, kPackedDirt);
    bermPiece(r, "BackBerm", {50, 0, 50}, {1, 0, 0}, 180, 120, kPackedDirt);
    return root;
}

Template mapTemplate(int number) {
    if (number == 5) return Template{"track1", [](World& w) { return buildTrack1(w); }};
    return Template{};
}

}  // namespace dl
