// Merged models: how parts are merged and simplified, and, under Xvfb (skipped with no display),
// that copies drawn in a few instanced calls look as their parts drawn one by one.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMath.h"
#include "platform/render/MergedModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace dl {
namespace {

// The rightmost factor acts first, so a point is scaled, then turned, then moved. A scale with one
// negative axis gives a mirrored placement.
Mat4 placed(const Vec3& at, const Vec3& euler = {0, 0, 0}, const Vec3& scale = {1, 1, 1}) {
    return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(quatFromEuler(euler)) * glm::scale(Mat4(1.0f), scale);
}

MaterialPtr paint(const char* name, const Vec4& colour) { return std::make_shared<Material>(name, colour); }

// One black and one white opaque texel, so the mean brightness is exactly one half; the texture
// shade test relies on that.
TexturePtr halves() {
    auto t = std::make_shared<Texture>();
    t->width = 2, t->height = 1;
    t->rgba = {0, 0, 0, 255, 255, 255, 255, 255};
    return t;
}

TEST(MaterialSurface, OnlyThePerPartValuesMayDiffer) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(Material&);
        bool same;
    };
    const Case cases[] = {
        {"colour",
         [](Material& m) {
             m.setColor({1, 0, 0, 1});
         },
         true},
        {"gloss and metal", [](Material& m) { m.setFloat("_Glossiness", 0.9f), m.setFloat("_Metallic", 1); }, true},
        {"glow",
         [](Material& m) {
             m.setColor("_EmissionColor", {1, 1, 0, 1});
         },
         true},
        {"texture", [](Material& m) { m.setMainTexture(halves()); }, false},
        {"texture scale",
         [](Material& m) {
             m.mainTextureScale = {2, 2};
         },
         false},
        {"decal offset", [](Material& m) { m.setFloat("_ZOffset", 1); }, false},
        {"bump scale", [](Material& m) { m.setFloat("_BumpScale", 2); }, false},
    };
    for (const Case& c : cases) {
        // Starting b as a copy of a leaves the single change under test as their one difference.
        Material a("a", {0.5f, 0.5f, 0.5f, 1}), b = a;
        c.change(b);
        EXPECT_EQ(a.sameSurface(b), c.same) << c.what;
        // Asked in both directions, because a comparison that looked at one side's values alone
        // could pass the first check and fail here.
        EXPECT_EQ(b.sameSurface(a), c.same) << c.what;
    }
}

TEST(MaterialSurface, RevisionCountsChangesNotRewrites) {
    Material m("m", {1, 1, 1, 1});
    const auto r0 = m.revision();
    m.setColor({1, 1, 1, 1});
    m.setFloat("_Glossiness", 0.3f);
    const auto r1 = m.revision();
    EXPECT_EQ(r1, r0 + 1) << "the first gloss is a change, the same colour again is not";
    m.setFloat("_Glossiness", 0.3f);
    EXPECT_EQ(m.revision(), r1);
    // A new colour after a repeated gloss moves the counter by one from r1, so the repeat in
    // between left nothing pending.
    m.setColor({0, 1, 1, 1});
    EXPECT_EQ(m.revision(), r1 + 1);
}

TEST(MergedModelBuild, GroupsPiecesBySurfaceWithPlacementsBaked) {
    auto box = Mesh::box({0.2f, 0.2f, 0.2f});
    auto twoSided = Mesh::box({0.2f, 0.2f, 0.2f});
    // The flag sits on the mesh, not the material, yet it must split surfaces too: this box has a
    // plain grey material and would otherwise join the red one.
    twoSided->doubleSided = true;
    auto textured = paint("plate", {1, 1, 1, 1});
    textured->setMainTexture(halves());
    auto glossy = paint("glossy", {0, 0, 1, 1});
    glossy->setFloat("_Glossiness", 0.9f);
    // The first value of a part is its bone, here 0 or 1, matching the bone count of 2 given to
    // build. Pieces come out in the order of this list, which the index checks below depend on.
    std::vector<ModelPart> parts{{0, placed({1, 2, 3}, {0, 90, 0}), box, {paint("red", {1, 0, 0, 1})}},
                                 {1, placed({0, 1, 0}), box, {glossy}},
                                 {0, Mat4(1), box, {textured}},
                                 {1, Mat4(1), twoSided, {paint("grey", {0.5f, 0.5f, 0.5f, 1})}}};
    auto m = MergedModel::build("toy", 2, parts);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->pieces.size(), 4u);
    // Red and glossy blue differ only per piece; the texture and the double side do not.
    ASSERT_EQ(m->detailed.surfaces.size(), 3u);
    EXPECT_EQ(m->pieces[0].surface, m->pieces[1].surface);
    EXPECT_NE(m->pieces[2].surface, m->pieces[0].surface);
    EXPECT_TRUE(m->detailed.surfaces[std::size_t(m->pieces[3].surface)].doubleSided);
    // The first part's vertices sit where its placement puts the box's.
    buildMeshGeometry(*box);
    for (std::size_t v = 0; v < m->detailed.vertices.size(); ++v) {
        if (m->detailed.pieceOf[v] != 0) continue;
        // A box of side 0.2 has its corners sqrt(3) * 0.1, about 0.173, from its centre however it
        // is turned. The distance to {1, 2, 3} therefore checks the baked move without depending
        // on the order of the vertices.
        const Vec3 p = m->detailed.vertices[v].position;
        EXPECT_NEAR(glm::length(p - Vec3(1, 2, 3)), glm::length(Vec3(0.1f)), 1e-4f);
    }
    // The two boxes on bone 0 are equal in size and centred at {1, 2, 3} and the origin, so the
    // middle of their bounds is halfway, at {0.5, 1, 1.5}.
    EXPECT_NEAR(glm::length(m->boneBounds[0].center - Vec3(0.5f, 1, 1.5f)), 0, 1e-3f) << "bone 0 holds parts 0 and 2";
    EXPECT_GT(m->boneBounds[1].radius, 0);
}

// Scaling one axis by -1 reverses the winding of a triangle, so build has to swap it back or the
// faces would point inward. The empty material list also has to be accepted.
TEST(MergedModelBuild, AMirroredPlacementKeepsItsFacesOutward) {
    auto m = MergedModel::build("mirror", 1,
                                {{0, placed({0, 0, 0}, {0, 30, 0}, {-1, 1, 1}), Mesh::sphere(0.3f, 12), {}}});
    ASSERT_TRUE(m);
    const auto& l = m->detailed;
    int inward = 0;
    for (std::size_t k = 0; k + 2 < l.indices.size(); k += 3) {
        const Vec3 a = l.vertices[l.indices[k]].position, b = l.vertices[l.indices[k + 1]].position,
                   c = l.vertices[l.indices[k + 2]].position;
        // The sphere is centred on the origin, so the centroid of a triangle doubles as its
        // outward direction. A cross product pointing against it marks a face wound the wrong way.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f) < 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
}

// A finely made ball (piece 0) with a sticker on it (1, a decal) and a small textured box (2), its
// far mesh in cells of 10 cm.
MergedModelPtr stickeredBall() {
    auto sticker = paint("sticker", {1, 1, 1, 1});
    // The depth offset is what sets this piece apart as a decal. It also keeps it off the ball's
    // surface, since materials with different offsets do not share one.
    sticker->setFloat("_ZOffset", 2);
    auto printed = paint("printed", {1, 1, 1, 1});
    printed->setMainTexture(halves());
    return MergedModel::build("ball", 1,
                              {{0, Mat4(1), Mesh::sphere(0.5f, 160), {paint("ball", {1, 1, 1, 1})}},
                               {0, placed({0, 0, 0.5f}), Mesh::box({0.2f, 0.2f, 0.01f}), {sticker}},
                               {0, placed({0, 0.6f, 0}), Mesh::box({0.3f, 0.1f, 0.3f}), {printed}}},
                              0.1f);
}

TEST(MergedModelBuild, TheFarMeshIsCoarserWithoutDecalsAndShadesForItsTextures) {
    auto m = stickeredBall();
    ASSERT_TRUE(m);
    // Multiplying the smaller side keeps this in whole numbers: the far mesh must have under a
    // quarter of the detailed triangles.
    EXPECT_LT(m->simple.triangles() * 4, m->detailed.triangles());
    EXPECT_GT(m->simple.triangles(), 50u) << "the ball is still there";
    for (float piece : m->simple.pieceOf) EXPECT_NE(piece, 1.f) << "the sticker is left out";
    // Three surfaces become one: the decal is dropped, and the printed box no longer needs its
    // texture because its average brightness is kept in textureShade. An untextured piece has a
    // shade of 1, which leaves its colour as it is.
    ASSERT_EQ(m->simple.surfaces.size(), 1u);
    EXPECT_EQ(m->pieces[0].textureShade, 1.f);
    EXPECT_NEAR(m->pieces[2].textureShade, 0.5f, 1e-3f) << "black and white halves";
}

TEST(MergedModelBuild, TheMiddleLevelKeepsSurfacesDecalsAndSmallPiecesAndTheFarthestIsCoarserStill) {
    auto m = stickeredBall();
    ASSERT_TRUE(m);
    const auto& mid = m->middle;
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(mid.surfaces.size(), m->detailed.surfaces.size());
    for (std::size_t s = 0; s < mid.surfaces.size(); ++s) {
        EXPECT_EQ(mid.surfaces[s].material, m->detailed.surfaces[s].material) << "textures and decals stay";
        EXPECT_GT(mid.surfaces[s].indexCount, 0u);
    }
    EXPECT_LT(mid.triangles() * 2, m->detailed.triangles()) << "the ball is gathered";
    EXPECT_GT(mid.triangles(), m->simple.triangles());
    // The sticker and the small box are as built: gathered, their few triangles would fold away.
    auto verticesOf = [](const MergedModel::Level& l, float piece) {
        // Piece numbers are stored as floats but hold small whole numbers, which floats represent
        // exactly, so comparing them for equality is reliable.
        return std::count(l.pieceOf.begin(), l.pieceOf.end(), piece);
    };
    for (float piece : {1.f, 2.f}) EXPECT_EQ(verticesOf(mid, piece), verticesOf(m->detailed, piece)) << piece;
    for (const MeshVertex& v : mid.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
        // The tangent carries a fourth component, so it is cut to three before the dot product. A
        // result near zero means that gathering vertices has kept it at right angles to the
        // normal.
        EXPECT_NEAR(glm::dot(Vec3(v.tangent), v.normal), 0, 1e-3f) << "a tangent for the normal map";
    }
    // With the checks above this orders the four levels by triangle count: detailed, middle,
    // simple, farthest. The middle has under half of detailed, and the farthest under half of
    // simple.
    EXPECT_LT(m->farthest.triangles() * 2, m->simple.triangles());
    EXPECT_GT(m->farthest.triangles(), 12u) << "the ball is still there";
    EXPECT_EQ(verticesOf(m->farthest, 1), 0) << "no decals far off";
}

// --- Drawn ---------------------------------------------------------------------------------

// A toy with a body on its root, a wheel on a turning bone and a textured plate: each copy's
// renderers as a vehicle's look makes them, and one model for all.
struct Toy {
    // The pointers refer to nodes and components made in a World; Toy itself frees nothing. The
    // root serves as bone 0 and wheelBone as bone 1.
    Node* root = nullptr;
    Node* wheelBone = nullptr;
    MeshRenderer *body = nullptr, *wheel = nullptr, *plate = nullptr;
    MergedRenderer* merged = nullptr;
};

// Holds the meshes, materials and merged model that the copies share. A test makes one kind and
// calls build for each copy, so the copies are bound to the same model and can be drawn together.
struct ToyKind {
    MeshPtr body = Mesh::roundedBox({0.8f, 0.5f, 1.2f}, 0.1f, 2);
    MeshPtr wheel = Mesh::cylinder(0.3f, 0.15f, 20);
    MeshPtr plate = Mesh::box({0.3f, 0.2f, 0.02f});
    MaterialPtr paint = std::make_shared<Material>("paint", Vec4(0.2f, 0.6f, 0.3f, 1));
    MaterialPtr rubber = std::make_shared<Material>("rubber", Vec4(0.1f, 0.1f, 0.1f, 1));
    MaterialPtr printed = std::make_shared<Material>("printed", Vec4(1, 1, 1, 1));
    Vec3 wheelAt{0.5f, -0.2f, 0.3f}, wheelTurn{0, 0, 90}, plateAt{0, 0.1f, -0.62f};
    MergedModelPtr model;

    ToyKind() {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 8;
        // Fills an 8 by 8 chequerboard, four bytes a texel. Texel 0 is dark (20), texels 1 and 8
        // are bright (255) and texel 9 is dark again; alpha is 255 throughout.
        for (int i = 0; i < 64; ++i)
            for (int k = 0; k < 4; ++k) t->rgba.push_back(k == 3 || ((i / 8 + i % 8) % 2) ? 255 : 20);
        // The texture has to be set before the model is built, since it decides that the plate
        // gets a surface of its own. Paint and rubber differ in colour alone and share the other
        // one.
        printed->setMainTexture(t);
        model = MergedModel::build("toy", 2,
                                   {{0, Mat4(1), body, {paint}},
                                    {1, placed(wheelAt, wheelTurn), wheel, {rubber}},
                                    {0, placed(plateAt), plate, {printed}}});
    }

    // Recreates as separate nodes the layout baked into the model. The axle starts with no offset
    // or turn of its own, so the wheel's local placement under it equals the one given for bone 1.
    Toy build(World& world, const Vec3& at) const {
        Toy toy;
        toy.root = world.createRoot("Toy");
        toy.root->transform().setPosition(at);
        toy.wheelBone = toy.root->createChild("Axle");
        auto part = [](Node& parent, const char* name, const Vec3& at, const Vec3& euler, MeshPtr mesh,
                       const MaterialPtr& m) {
            Node* n = parent.createChild(name);
            n->transform().setLocalPosition(at);
            n->transform().setLocalEulerAngles(euler);
            // The mesh is shared but the material is copied. A test can then recolour one toy
            // without changing the others or the materials the model was built from.
            return n->addComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(*m));
        };
        toy.body = part(*toy.root, "body", {0, 0, 0}, {0, 0, 0}, body, paint);
        toy.wheel = part(*toy.wheelBone, "wheel", wheelAt, wheelTurn, wheel, rubber);
        toy.plate = part(*toy.root, "plate", plateAt, {0, 0, 0}, plate, printed);
        toy.merged = toy.root->addComponent<MergedRenderer>();
        // Both lists go by position: bones in the order of the model's bone numbers, renderers in
        // the order of its parts. Swapping two entries would pair a part with another's placement
        // or material.
        toy.merged->bind(model, {toy.root, toy.wheelBone}, {toy.body, toy.wheel, toy.plate});
        return toy;
    }
};

// Members are destroyed in reverse order, so the window outlives the world and the kind declared
// after it. The kind is built before SetUp runs, which means its model is made with no window
// open.
struct MergedWindow : ::testing::Test {
    std::unique_ptr<Window> window;
    World world;
    Renderer* renderer = nullptr;
    ToyKind kind;

    void SetUp() override {
        // Skipping or failing an assertion in SetUp also keeps the test body from running, so the
        // tests can use window and renderer without checking them.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
        window = std::make_unique<Window>(WindowOptions::offscreen(480, 270));
        ASSERT_TRUE(window->isOpen()) << window->error();
        renderer = installRenderer(world, *window);
        ASSERT_TRUE(renderer->ok());
        Node* sun = world.createRoot("Sun");
        sun->transform().setRotation(lookRotation(glm::normalize(Vec3(-0.3f, -1, 0.4f))));
        sun->addComponent<Light>();
    }
    // Adds a new camera on each call, so a test calls it once. The two points must differ, because
    // normalising a zero vector gives no direction.
    void look(const Vec3& from, const Vec3& at) {
        Node* cam = world.createRoot("Camera");
        cam->transform().setPosition(from);
        cam->transform().setRotation(lookRotation(glm::normalize(at - from)));
        cam->addComponent<Camera>();
    }
    // The slab is 0.1 thick and centred on the origin, so its top lies at 0.05, close to the
    // height 0 used when working out where shadows fall.
    void ground() {
        world.createRoot("Ground")->addComponent<MeshRenderer>(Mesh::box({60, 0.1f, 60}),
                                                               paint("ground", {0.6f, 0.55f, 0.5f, 1}));
    }
    // Switching the merged renderers off makes the toys' parts draw one by one, which gives the
    // reference picture for the merged one.
    void mergedOn(bool on) {
        for (MergedRenderer* m : world.findObjectsOfType<MergedRenderer>()) m->setEnabled(on);
    }
    // The share of pixels that differ by more than a rounding would.
    static float differing(const PixelImage& a, const PixelImage& b) {
        // The loops run over a's size, so b must be at least as large.
        long n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned char *p = a.pixel(x, y), *q = b.pixel(x, y);
                // The bytes are promoted to int before subtracting, so a negative difference does
                // not wrap. The three channels are summed: 8 off in each makes 24 and still counts
                // as equal.
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++n;
            }
        return float(n) / float(a.width * a.height);
    }
};

TEST_F(MergedWindow, EveryCopyOfAModelDrawsInOneCallPerSurface) {
    look({0, 3, -8}, {0, 0, 2});
    std::vector<Toy> toys;
    // Copies stand three to a row. Copy 4, for example, gets x = 1 * 2 - 2 = 0 and z = 1 * 3 = 3.
    // Drawing after each one shows that the call count stays flat while the copy count grows.
    for (int i = 0; i < 6; ++i) {
        toys.push_back(kind.build(world, {float(i % 3) * 2 - 2, 0.6f, float(i / 3) * 3}));
        world.advanceFrame(1.f / 60);
        const RenderStats& s = renderer->stats();
        EXPECT_EQ(s.fullCopies, i + 1);
        EXPECT_EQ(s.drawCalls, 2) << "one call for the untextured surface, one for the plate, at " << i + 1
                                  << " copies";
        // One call is enough here although the model has two surfaces: the shadow pass does not
        // split this toy by surface.
        EXPECT_EQ(s.shadowDrawCalls, 1);
    }
    mergedOn(false);
    world.advanceFrame(1.f / 60);
    // Six copies of three parts each make 18 calls, against 2 when merged.
    EXPECT_EQ(renderer->stats().drawCalls, 18) << "each part on its own";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each copy changed as the game changes its vehicles' parts: merged, the picture is the one the
// parts drawn one by one give.
TEST_F(MergedWindow, CopiesShowWhatTheGameDoesToTheirParts) {
    look({0, 4, -7}, {0, 0, 1.5f});
    ground();
    struct Change {
        const char* what;
        void (*apply)(Toy&);
        bool ownDraw;  // the part no longer fits the model and draws by itself
    };
    const Change changes[] = {
        {"as built", [](Toy&) {}, false},
        {"recoloured",
         [](Toy& t) {
             t.body->material().setColor({0.9f, 0.1f, 0.1f, 1});
         },
         false},
        {"glossy and metal",
         [](Toy& t) { t.body->material().setFloat("_Glossiness", 0.95f), t.body->material().setFloat("_Metallic", 1); },
         false},
        {"wheel turned with its bone",
         [](Toy& t) {
             t.wheelBone->transform().setLocalEulerAngles({40, 0, 0});
         },
         false},
        {"plate moved on its bone",
         [](Toy& t) {
             t.plate->transform().setLocalPosition({0.2f, 0.4f, -0.7f});
         },
         false},
        {"wheel hidden", [](Toy& t) { t.wheel->node().setActive(false); }, false},
        {"plate renderer off", [](Toy& t) { t.plate->setEnabled(false); }, false},
        {"body with another surface's material",
         [](Toy& t) {
             t.body->material().mainTextureScale = {3, 3};
         },
         true},
        {"body see-through",
         [](Toy& t) {
             t.body->material().setColor({0.2f, 0.2f, 0.9f, 0.5f});
         },
         true},
    };
    // x numbers the toys for placing them in rows of three, and own counts the parts expected to
    // draw by themselves.
    int x = 0, own = 0;
    for (const Change& c : changes) {
        Toy t = kind.build(world, {float(x % 3) * 2.2f - 2.2f, 0.6f, float(x / 3) * 2.6f});
        // Changes are made after the toy is bound and before any frame is drawn, so the merged
        // renderer has to pick them up from the parts themselves.
        c.apply(t);
        own += c.ownDraw;
        ++x;
    }
    world.advanceFrame(1.f / 60);
    // Two rows of the table set ownDraw, so 5 calls are expected. The hidden wheel and the
    // disabled plate take none away, since other toys still use those surfaces.
    EXPECT_EQ(renderer->stats().drawCalls, 3 + own) << "ground, the two surfaces and the parts that left the model";
    const PixelImage merged = window->readPixels();
    mergedOn(false);
    world.advanceFrame(1.f / 60);
    // The picture has 480 * 270 = 129600 pixels, so up to about 259 of them may differ.
    EXPECT_LT(differing(merged, window->readPixels()), 0.002f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MergedWindow, FarCopiesDrawTheirSimpleMeshAndCastOnlyWithinTheCastingDistance) {
    // The copies are about 6.2 and 20.1 from the camera. Both lie past the detail distance of 2,
    // while the casting distance of 12 falls between them.
    renderer->settings.farDetailDistance = 2;
    renderer->settings.shadowCasterDistance = 12;
    look({0, 1.5f, -6}, {0, 0.5f, 10});
    ground();
    kind.build(world, {-1.5f, 1.5f, 0});
    kind.build(world, {1.5f, 1.5f, 14});
    world.advanceFrame(1.f / 60);
    EXPECT_EQ(renderer->stats().fullCopies, 0);
    EXPECT_EQ(renderer->stats().farCopies, 2);
    EXPECT_EQ(renderer->stats().drawCalls, 2) << "the ground, and both copies' far mesh in one call";
    // The sun from nearly overhead: the nearer copy's shadow darkens the ground under it, the
    // farther one's does not. Compared with both copies gone.
    const PixelImage with = window->readPixels();
    for (MergedRenderer* m : world.findObjectsOfType<MergedRenderer>()) m->node().setActive(false);
    world.advanceFrame(1.f / 60);
    const PixelImage without = window->readPixels();
    const Vec3 sun = glm::normalize(Vec3(-0.3f, -1, 0.4f));
    // Follows the sunlight from the copy's middle down to height 0. From {-1.5, 1.5, 0} that is
    // 1.5 times (-0.3, -1, 0.4), landing at {-1.95, 0, 0.6}. The result is how much the three
    // channels summed lose when the copy is present, so a shadow gives a positive number.
    auto darkening = [&](const Vec3& copyAt) {
        // Where the sun through the copy's middle meets the ground.
        const Vec3 onGround = copyAt + sun * (copyAt.y / -sun.y);
        // The size must equal that of the window opened in SetUp, or the pixel read would belong
        // to another spot on the ground.
        const Vec3 s = worldToScreenPoint(*world.findObjectOfType<Camera>(), onGround, {480, 270});
        const unsigned char *a = with.pixel(int(s.x), int(s.y)), *b = without.pixel(int(s.x), int(s.y));
        return (b[0] + b[1] + b[2]) - (a[0] + a[1] + a[2]);
    };
    EXPECT_GT(darkening({-1.5f, 1.5f, 0}), 60) << "the copy within the casting distance casts, with its far mesh";
    EXPECT_LT(darkening({1.5f, 1.5f, 14}), 15) << "the copy past it casts none";
}

TEST_F(MergedWindow, EachCopyDrawsTheLevelItsDistanceCallsForAndLooksTheSame) {
    look({0, 2, -6}, {0, 1, 20});
    ground();
    for (float z : {0.f, 5.f, 14.f, 30.f}) kind.build(world, {z > 10 ? 1.5f : -1.5f, 0.6f, z});
    // Distances of zero turn the coarser levels off, so the same scene can be drawn again with
    // every copy in full detail for comparison.
    auto draw = [&](float middle, float far, float farthest) {
        renderer->settings.middleDetailDistance = middle;
        renderer->settings.farDetailDistance = far;
        renderer->settings.farthestDetailDistance = farthest;
        world.advanceFrame(1.f / 60);
        return window->readPixels();
    };
    // Each level from a distance its cells cover under two pixels of this picture.
    const PixelImage levels = draw(8, 16, 28);
    const RenderStats& s = renderer->stats();
    // fullCopies takes in the middle level and farCopies the farthest one, so the two add up to
    // the four copies; middleCopies is a part of the first count, not an addition to it.
    EXPECT_EQ(s.fullCopies, 2) << "detailed at 6 m, middle at 11 m";
    EXPECT_EQ(s.middleCopies, 1);
    EXPECT_EQ(s.farCopies, 2) << "far at 20 m, farthest at 36 m";
    // The toy has two surfaces, so this comes to 1 + 4 + 1 + 1 = 7 calls.
    EXPECT_EQ(s.drawCalls, 1 + 2 * int(kind.model->detailed.surfaces.size()) + 1 + 1)
        << "the ground, the surfaces of the detailed and middle levels, the far meshes";
    EXPECT_LT(differing(levels, draw(0, 0, 0)), 0.002f) << "as every copy in full";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MergedWindow, AllLabelsDrawInOneCall) {
    look({0, 0, -5}, {0, 0, 0});
    for (int i = 0; i < 5; ++i) {
        auto* label = world.createRoot("Label")->addComponent<TextLabel>();
        label->node().transform().setPosition({float(i) - 2, 0, 0});
        label->text = "<color=#ff0000>P" + std::to_string(i) + "</color>";
        label->characterSize = 0.5f;
    }
    world.advanceFrame(1.f / 60);
    world.advanceFrame(1.f / 60);
    EXPECT_EQ(renderer->stats().labels, 5);
    // There is no ground or toy in this scene, so the single call is the one that draws the
    // labels.
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    PixelImage img = window->readPixels();
    // Counts pixels with strong red and weak green, which leaves out white or grey ones. This
    // shows that the colour tag is applied to the text and not merely that something was drawn.
    int red = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixel(x, y)[0] > 150 && img.pixel(x, y)[1] < 80) ++red;
    EXPECT_GT(red, 200) << "the red names are drawn";
}

}  // namespace
}  // namespace dl
