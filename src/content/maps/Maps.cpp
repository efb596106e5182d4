#include "content/maps/Maps.h"

#include <string>

#include "content/common/Shapes.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace dl {

namespace {
const Vec4 kGrass{0.32f, 0.5f, 0.22f, 1};
const Vec4 kWhite{0.95f, 0.95f, 0.95f, 1};
const Vec4 kWall{0.62f, 0.6f, 0.56f, 1};

// A solid box: drawn and collidable.
Node* solid(Node& parent, const std::string& name, const Vec3& size, const Vec4& color, const Vec3& pos) {
    Node* n = shapes::part(parent, name, Mesh::box(size), color, pos, {0, 0, 0});
    n->addComponent<BoxCollider>()->size = size;
    return n;
}
}  // namespace

std::unique_ptr<Node> buildFlatGround(World&) {
    auto root = Node::create("FlatGround");
    const float half = 1000;
    solid(*root, "Ground", {2 * half, 1, 2 * half}, kGrass, {0, -0.5f, 0});
    for (int i = -10; i <= 10; ++i)  // distance markers every 20 m, so motion shows
        shapes::part(*root, "Marker" + std::to_string(i), Mesh::box({30, 0.02f, 0.3f}), kWhite, {0, 0.005f, i * 20.0f},
                     {0, 0, 0});
    // Walls short of the edge: full throttle ends against one, never off the slab.
    const float at = half - 5;
    solid(*root, "WallNorth", {2 * at + 1, 4, 1}, kWall, {0, 1.5f, at});
    solid(*root, "WallSouth", {2 * at + 1, 4, 1}, kWall, {0, 1.5f, -at});
    solid(*root, "WallEast", {1, 4, 2 * at + 1}, kWall, {at, 1.5f, 0});
    solid(*root, "WallWest", {1, 4, 2 * at + 1}, kWall, {-at, 1.5f, 0});
    return root;
}

}  // namespace dl
