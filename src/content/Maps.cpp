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

// A half circle of banked slabs, raised on the outside; `yaw0` is the heading at its entry.
void bankedTurn(Node& parent, const std::string& name, const Vec3& centre, float radius, float yaw0, float width, float bank) {
    const int segments = 18;
    const float step = kPi / segments;
    for (int i = 0; i <= segments; ++i) {
        const float a = step * static_cast<float>(i);
        const float yaw = yaw0 * kDeg2Rad + a;
        // Bank eases in and out so the slabs meet the flat track without a wall.
        const float ease = std::min({1.0f, static_cast<float>(i) / 3.0f, static_cast<float>(segments - i) / 3.0f});
        const float b = bank * ease * kDeg2Rad;
        const Vec3 outward{-std::cos(yaw), 0, std::sin(yaw)};
        const Vec3 pos = centre + outward * radius;
        const float cy = std::sin(b) * width * 0.5f - kSlab * 0.5f * std::cos(b);
        solid(parent, name + std::to_string(i), {width, kSlab, radius * step * 1.15f}, i % 2 ? kPackedDirt : kDirt,
              {pos.x, cy, pos.z}, {0, yaw * kRad2Deg, -b * kRad2Deg});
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

    // First banked turn (right, 180°), back straight with rollers, second banked turn.
    bankedTurn(r, "BankA", {25, 0, 110}, 25, 0, w, 18);
    strip(r, "BackStraight", 50, -10, 110, w);
    for (int i = 0; i < 3; ++i) bump(r, "Roller" + std::to_string(i), 50, 30.0f + i * 14.0f, 0.5f, 3.0f, w);
    bankedTurn(r, "BankB", {25, 0, -10}, 25, 180, w, 18);
    return root;
}

Template mapTemplate(int number) {
    if (number == 5) return Template{"track1", [](World& w) { return buildTrack1(w); }};
    return Template{};
}

}  // namespace dl
