/*
 * Builds a self-contained scene in code, with its meshes, materials and textures generated rather
 * than loaded. Registration hands `build` to the World; `build` then hangs everything under one
 * root node, using `mat` and `part` for the shapes, and ends with an orbiting camera. Both texture
 * makers sample the same seeded noise, so a colour texture and a normal map given equal seeds have
 * matching patterns. Nothing here draws on a random source, so each build comes out the same.
 */
#include "showcase/ShowcaseScene.h"

#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace dl {
namespace {

// Smooth value noise that tiles over `period` cells.
float tiledNoise(float x, float y, int period, unsigned seed) {
    // Gives a lattice corner a repeatable value from 0 to 1. Wrapping the indices first is what
    // makes the noise tile: with period 8, corner 8 becomes 0 and corner -1 becomes 7. The second
    // addition of `period` is needed because % keeps the sign of a negative index. The arithmetic
    // is unsigned so that overflow wraps instead of being undefined.
    auto hash = [&](int i, int j) {
        i = ((i % period) + period) % period;
        j = ((j % period) + period) % period;
        unsigned h = unsigned(i) * 374761393u + unsigned(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float(h & 0xffff) / 65535.0f;
    };
    int xi = truncToInt(std::floor(x)), yi = truncToInt(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    // Smoothstep flattens the blend at both ends of a cell, so no creases show along the lattice
    // lines.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

// Sums four octaves, each with twice the cells and half the weight of the last: periods 8, 16, 32
// and 64. Since u and v are scaled by the period itself, 0 and 1 land on the same wrapped corner
// in every octave, and the sum tiles too. Each octave gets its own seed so that the layers don't
// repeat one pattern.
float fbm(float u, float v, unsigned seed) {
    float sum = 0, amp = 0.5f;
    int period = 8;
    for (int o = 0; o < 4; ++o) {
        sum += amp * tiledNoise(u * float(period), v * float(period), period, seed + unsigned(o));
        amp *= 0.5f;
        period *= 2;
    }
    // The weights 0.5 + 0.25 + 0.125 + 0.0625 add up to 0.9375, so dividing by that brings the
    // result back to 0..1.
    return sum / 0.9375f;
}

MaterialPtr mat(const char* name, Vec4 color, float gloss = 0.3f, float metallic = 0) {
    auto m = std::make_shared<Material>(name, color);
    m->setFloat("_Glossiness", gloss);
    m->setFloat("_Metallic", metallic);
    return m;
}

// Position and angles are relative to `parent`. The new node is returned so that further parts can
// hang from it, as the spare tyre's rim does.
Node* part(Node* parent, const char* name, MeshPtr mesh, MaterialPtr material, Vec3 pos, Vec3 euler = {0, 0, 0}) {
    Node* n = parent->createChild(name);
    n->transform().setLocalPosition(pos);
    n->transform().setLocalEulerAngles(euler);
    n->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return n;
}

// Circles the bike slowly so a run of frames sees it from every side.
class Orbit : public Behaviour {
public:
    Vec3 target{0, 1.0f, 3.2f};
    float radius = 4.0f, height = 2.3f, degreesPerSecond = 20, startDegrees = 220;
    void frameTick() override {
        // The angle comes from the clock rather than from a running sum, so a given time gives the
        // same view whatever the frame rate. At 20 degrees a second a full circle takes 18
        // seconds.
        float a = (startDegrees + degreesPerSecond * float(world().time().time)) * kDeg2Rad;
        // Subtracting target.y makes `height` a height above zero, not above the target: 1.0 +
        // (2.3 - 1.0) = 2.3.
        Vec3 p = target + Vec3(std::sin(a) * radius, height - target.y, std::cos(a) * radius);
        transform().setPosition(p);
        transform().setRotation(lookRotation(glm::normalize(target - p)));
    }
};

// Height function handed to the terrain mesh. The two waves together stay within 3.7 units of
// zero.
float hills(float x, float z) {
    float h = 2.5f * std::sin(x * 0.045f) * std::cos(z * 0.038f) + 1.2f * std::sin(x * 0.11f + z * 0.07f);
    // Flat pad where the bike stands.
    float d = std::sqrt(x * x + z * z);
    // Zero up to 12 units from the origin, then a linear rise to full height at 37; at 24.5 the
    // hills have half their height.
    return h * std::clamp((d - 12.f) / 25.f, 0.f, 1.f);
}

void build(World& world) {
    Node* root = world.createRoot("Showcase");

    Node* sun = root->createChild("Sun");
    sun->transform().setLocalRotation(lookRotation(glm::normalize(Vec3(-0.5f, -0.72f, 0.48f))));
    sun->addComponent<Light>();

    auto ground = mat("Grass", {0.40f, 0.58f, 0.26f, 1}, 0.15f);
    ground->setMainTexture(makeNoiseTexture(256, {0.78f, 0.86f, 0.66f, 1}, {1.0f, 1.0f, 0.95f, 1}, 7));
    // Same size and seed as the colour texture above, so the bumps line up with the light and dark
    // patches.
    ground->setTexture("_BumpMap", makeNoiseNormalMap(256, 2.0f, 7));
    ground->mainTextureScale = {0.2f, 0.2f};
    part(root, "Terrain", Mesh::terrain(400, 400, 160, hills), ground, {0, 0, 0});

    auto dirt = mat("Dirt", {0.58f, 0.42f, 0.28f, 1}, 0.1f);
    dirt->setMainTexture(makeNoiseTexture(128, {0.8f, 0.75f, 0.7f, 1}, {1, 1, 1, 1}, 3));
    dirt->setTexture("_BumpMap", makeNoiseNormalMap(128, 3.0f, 3));
    part(root, "Ramp", Mesh::box({4, 1.2f, 6}), dirt, {0, 0.2f, 12}, {-12, 0, 0});
    part(root, "Track", Mesh::box({3.5f, 0.1f, 30}), dirt, {0, 0.02f, 0});

    // Props of each shape.
    part(root, "Crate", Mesh::box({1, 1, 1}), mat("Crate", {0.85f, 0.62f, 0.25f, 1}), {-4, 0.5f, 6}, {0, 20, 0});
    part(root, "Barrel", Mesh::cylinder(0.4f, 1.0f), mat("Barrel", {0.15f, 0.35f, 0.8f, 1}, 0.6f, 0.3f),
         {3.5f, 0.5f, 5});
    part(root, "Ball", Mesh::sphere(0.6f), mat("Ball", {0.9f, 0.2f, 0.2f, 1}, 0.7f), {-3, 0.6f, 2});
    part(root, "Post", Mesh::capsule(0.25f, 2.0f), mat("Post", {0.95f, 0.95f, 0.9f, 1}), {4, 1, 10});
    part(root, "Tyre", Mesh::torus(0.5f, 0.18f), mat("Rubber", {0.08f, 0.08f, 0.08f, 1}, 0.2f), {-4.5f, 0.18f, 10});
    part(root, "RoundedCrate", Mesh::roundedBox({0.9f, 0.9f, 0.9f}, 0.15f, 3), mat("Crate", {0.25f, 0.6f, 0.85f, 1}),
         {-5.5f, 0.45f, 3}, {0, -15, 0});
    Node* spare = part(root, "SpareTyre", Mesh::tyre(0.45f, 0.14f, 0.3f, 0.03f, 26, 48),
                       mat("Rubber", {0.07f, 0.07f, 0.07f, 1}, 0.15f), {5.5f, 0.45f, 2}, {0, 30, 90});
    // As a child of the tyre at offset zero, the rim shares its centre and takes on its tilt.
    part(spare, "SpareRim", Mesh::rim(0.302f, 0.08f, 0.05f, 32, 0.03f, 48),
         mat("Rim", {0.8f, 0.8f, 0.82f, 1}, 0.7f, 0.8f), {0, 0, 0});
    part(root, "Cone", Mesh::tube(0.3f, 0.03f, 0.7f), mat("Cone", {1.0f, 0.45f, 0.05f, 1}, 0.4f), {-2.5f, 0.35f, 8});
    part(root, "Pod", Mesh::shell({0.8f, 0.5f, 1.4f}, {0.45f, 0.6f}, 0.4f), mat("Pod", {0.9f, 0.9f, 0.88f, 1}, 0.8f),
         {2.5f, 0.25f, 9}, {0, 40, 0});
    auto glass = mat("Glass", {0.6f, 0.8f, 1.0f, 0.35f}, 0.9f);
    part(root, "Pane", Mesh::box({2, 1.5f, 0.05f}), glass, {5, 0.75f, 14}, {0, -30, 0});

    // A bike-like figure at the centre of the view.
    Node* bike = root->createChild("Bike");
    bike->transform().setLocalPosition({0, 0, 3});
    auto rubber = mat("Tyre", {0.06f, 0.06f, 0.06f, 1}, 0.25f);
    auto chrome = mat("Chrome", {0.8f, 0.8f, 0.82f, 1}, 0.85f, 0.9f);
    auto paint = mat("Paint", {0.95f, 0.45f, 0.05f, 1}, 0.75f);
    auto black = mat("Seat", {0.1f, 0.1f, 0.11f, 1}, 0.4f);
    for (float z : {-0.7f, 0.75f}) {
        // The quarter turn about z lays the axle along x, across the bike. The centre height 0.4
        // is ring radius 0.3 plus tube radius 0.1, which puts the bottom of the wheel at the
        // bike's own zero height.
        part(bike, "Wheel", Mesh::torus(0.3f, 0.1f), rubber, {0, 0.4f, z}, {0, 0, 90});
        part(bike, "Hub", Mesh::cylinder(0.08f, 0.16f), chrome, {0, 0.4f, z}, {0, 0, 90});
    }
    part(bike, "Frame", Mesh::box({0.18f, 0.3f, 1.0f}), paint, {0, 0.75f, 0});
    part(bike, "Tank", Mesh::capsule(0.16f, 0.6f), paint, {0, 0.95f, 0.25f}, {90, 0, 0});
    part(bike, "Seat", Mesh::box({0.22f, 0.08f, 0.6f}), black, {0, 1.0f, -0.3f});
    part(bike, "Fork", Mesh::cylinder(0.03f, 0.8f), chrome, {0, 0.75f, 0.62f}, {-25, 0, 0});
    part(bike, "Bar", Mesh::cylinder(0.025f, 0.7f), black, {0, 1.15f, 0.45f}, {0, 0, 90});
    part(bike, "Fender", Mesh::box({0.2f, 0.03f, 0.5f}), paint, {0, 0.82f, 0.8f}, {-10, 0, 0});

    Node* rider = bike->createChild("Rider");
    auto jersey = mat("Jersey", {0.1f, 0.3f, 0.85f, 1}, 0.3f);
    auto pants = mat("Pants", {0.15f, 0.15f, 0.2f, 1}, 0.3f);
    part(rider, "Torso", Mesh::capsule(0.17f, 0.7f), jersey, {0, 1.45f, -0.1f}, {25, 0, 0});
    part(rider, "Helmet", Mesh::sphere(0.16f), mat("Helmet", {1.0f, 0.85f, 0.1f, 1}, 0.8f), {0, 1.9f, 0.08f});
    for (float x : {-0.2f, 0.2f}) {
        part(rider, "Arm", Mesh::capsule(0.05f, 0.55f), jersey, {x, 1.4f, 0.22f}, {60, 0, 0});
        part(rider, "Leg", Mesh::capsule(0.07f, 0.75f), pants, {x * 0.9f, 0.95f, -0.05f}, {-70, 0, 0});
    }
    Node* tag = rider->createChild("NameTag");
    tag->transform().setLocalPosition({0, 2.35f, 0});
    auto* label = tag->addComponent<TextLabel>();
    label->text = "<color=#ffcc00>Rider</color> 1";
    label->characterSize = 0.25f;

    Node* camNode = root->createChild("Camera");
    // Ticked once by hand so the camera already has its place on the circle before the first
    // frame. It must be attached first, because the tick reads the world's clock and the node's
    // transform.
    camNode->addComponent<Orbit>()->frameTick();
    auto* cam = camNode->addComponent<Camera>();
    cam->fieldOfView = 55;
    cam->nearClip = 0.1f;
    cam->farClip = 800;
}

}  // namespace

// Blends from `a` to `b` by the noise value, alpha included, into four bytes per texel.
std::shared_ptr<Texture> makeNoiseTexture(int size, const Vec4& a, const Vec4& b, unsigned seed) {
    auto t = std::make_shared<Texture>();
    t->name = "noise";
    t->width = t->height = size;
    t->rgba.resize(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Dividing by `size`, not size - 1, keeps the last column one step short of 1, where
            // the pattern starts over, so repeated copies join without a doubled column.
            float n = fbm(float(x) / float(size), float(y) / float(size), seed);
            Vec4 c = glm::mix(a, b, n);
            for (int k = 0; k < 4; ++k)
                t->rgba[(std::size_t(y) * size + x) * 4 + k] = (unsigned char)truncToInt(std::clamp(c[k], 0.f, 1.f) *
                                                                                         255);
        }
    return t;
}

// Treats the noise as a height field and turns its slopes into normals. Slopes are taken per
// texel, so with equal `strength` a larger map comes out flatter.
std::shared_ptr<Texture> makeNoiseNormalMap(int size, float strength, unsigned seed) {
    auto t = std::make_shared<Texture>();
    t->name = "noise-normal";
    t->width = t->height = size;
    t->rgba.resize(std::size_t(size) * size * 4);
    auto h = [&](int x, int y) {
        // Adding `size` before the remainder lets the neighbours of an edge texel come from the
        // opposite edge: x = -1 reads size - 1. Without it the normals would show a seam where the
        // map repeats.
        return fbm(float((x + size) % size) / float(size), float((y + size) % size) / float(size), seed);
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (h(x + 1, y) - h(x - 1, y)) * strength, dy = (h(x, y + 1) - h(x, y - 1)) * strength;
            // The normal leans away from rising ground, hence the minus signs. The constant 1 in z
            // keeps the vector from having zero length on level ground.
            Vec3 n = glm::normalize(Vec3(-dx, -dy, 1));
            unsigned char* p = &t->rgba[(std::size_t(y) * size + x) * 4];
            // Maps each component from -1..1 to a byte. A level spot, (0, 0, 1), is stored as 127,
            // 127, 255.
            p[0] = (unsigned char)truncToInt((n.x * 0.5f + 0.5f) * 255);
            p[1] = (unsigned char)truncToInt((n.y * 0.5f + 0.5f) * 255);
            p[2] = (unsigned char)truncToInt((n.z * 0.5f + 0.5f) * 255);
            p[3] = 255;
        }
    return t;
}

void registerShowcaseScene(World& world) { world.registerScene(kShowcaseScene, build); }

}  // namespace dl
