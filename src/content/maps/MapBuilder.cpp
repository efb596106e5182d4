// Assembling a map from its description: the ground, the merged static shapes and box
// colliders, the horizon, the water and the sky.
#include "content/maps/MapBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/maps/MapData.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapSurfaces.h"
#include "content/maps/MapTerrain.h"
#include "platform/engine/DataFile.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "ride/Circuit.h"
#include "ride/Water.h"
#include "rider/TextureAnimator.h"

namespace dl {

namespace {

using namespace data;
using namespace mapdata;

constexpr float kHorizon = 3000;  // the far ground and the sea run out this far

// ---------------------------------------------------------------- water and horizon

// Eight frames of ripples that tile, for the water's flip-book.
std::vector<TexturePtr> waterFrames(const Vec4& color) {
    std::vector<TexturePtr> frames;
    const int n = 64;
    for (int f = 0; f < 8; ++f) {
        auto t = std::make_shared<Texture>();
        t->name = "water" + std::to_string(f);
        t->width = t->height = n;
        t->rgba.resize(std::size_t(n) * n * 4);
        // Each frame moves on by an eighth of a turn, so a ninth would equal the first and the
        // loop closes without a jump.
        const float phase = float(f) / 8 * 2 * kPi;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // The 64 pixels span one full turn, and the waves below use whole multiples of x
                // and z, so opposite edges meet and the picture tiles.
                const float x = float(i) / n * 2 * kPi, z = float(j) / n * 2 * kPi;
                // Stays within 0 to 1, as 0.5 plus or minus two quarters. The colour is then
                // scaled by 0.85 to 1.15, and the clamp keeps a bright channel from overflowing
                // its byte.
                const float w = 0.5f + 0.25f * std::sin(2 * x + phase) * std::cos(z + phase) +
                                0.25f * std::sin(3 * z - phase + x);
                unsigned char* px = &t->rgba[(std::size_t(j) * n + i) * 4];
                for (int k = 0; k < 3; ++k)
                    px[k] = static_cast<unsigned char>(std::clamp(color[k] * (0.85f + 0.3f * w), 0.0f, 1.0f) * 255);
                px[3] = 255;
            }
        frames.push_back(t);
    }
    return frames;
}

// A flat frame round the terrain out to the horizon, with a hole where the terrain lies.
MeshPtr horizonMesh(const Vec2& lo, const Vec2& hi, float y) {
    auto m = std::make_shared<Mesh>();
    m->name = "horizon";
    const float R = kHorizon;
    // The y of these Vec2 corners is the world's z.
    auto rect = [&](Vec2 a, Vec2 b) {
        face(*m, {a.x, y, a.y}, {a.x, y, b.y}, {b.x, y, b.y}, {b.x, y, a.y}, {0, 1, 0});
    };
    // The first two strips run the full width and the last two fill just the sides between them,
    // so nothing overlaps. For a terrain from -100 to 100 the sides cover x from -3000 to -100 and
    // from 100 to 3000.
    rect({-R, -R}, {R, lo.y});
    rect({-R, hi.y}, {R, R});
    rect({-R, lo.y}, {lo.x, hi.y});
    rect({hi.x, lo.y}, {R, hi.y});
    for (MeshVertex& v : m->vertices) v.uv = Vec2(v.position.x, v.position.z) * 0.05f;
    return m;
}

// ---------------------------------------------------------------- assembly

Node* drawnNode(Node& parent, const std::string& name, MeshPtr mesh, MaterialPtr material) {
    Node* n = parent.createChild(name);
    n->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return n;
}

// Copies positions and indices, so the mesh may be a temporary one, as it is for the solid shapes
// below.
void addMeshCollider(Node& n, const Mesh& mesh, PhysicsMaterialPtr material) {
    auto* c = n.addComponent<MeshCollider>();
    c->vertices.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) c->vertices.push_back(v.position);
    c->indices = mesh.indices;
    c->material = std::move(material);
}

}  // namespace

// Materials are read first because the other readers look them up, and the terrain before the
// pieces, props and boundary that are given it. Horizon, water and sky are checked while the map
// is being put together; if one throws Invalid, the unique_ptr drops the half-built map.
std::unique_ptr<Node> buildMapFrom(const DataValue& root, const std::string& name) {
    if (!root.isObject()) throw Invalid("(file)", "must be an object");
    onlyKnown(root, "", {"materials", "terrain", "pieces", "props", "boundary", "water", "horizon", "sky"});
    const Materials mats = readMaterials(root);
    const Terrain terrain = readTerrain(root, mats);
    Batches batches;
    std::vector<Circuit::Piece> onLine;
    readPieces(root, mats, terrain, batches, &onLine);
    readProps(root, mats, terrain, batches);
    readBoundary(root, mats, terrain, batches);

    auto map = Node::create(name);
    // The circuit the laps, the way back and the autopilot follow: the first track with gates.
    for (const Track& t : terrain.tracks) {
        if (t.gates.empty()) continue;
        auto* circuit = map->addComponent<Circuit>();
        circuit->line = t.line;
        circuit->lane = t.lane;
        circuit->gates = t.gates;
        // Pieces lie along the first track's line alone.
        if (&t == &terrain.tracks.front()) circuit->pieces = std::move(onLine);
        break;
    }
    // The ground: its grid collides, its painted colours are one texture.
    Node* ground = drawnNode(*map, "Terrain", terrainMesh(terrain), std::make_shared<Material>("terrain"));
    Material& gm = *ground->getComponent<MeshRenderer>()->sharedMaterial();
    // Passed to paintTerrain and then on to addGroundSurfaces, so the painting has to come first.
    PaintedMaterials painted;
    gm.setMainTexture(paintTerrain(terrain, mats, &painted));
    gm.setFloat("_Glossiness", 0.05f);
    gm.setFloat("_Detail", terrain.detail ? 1.0f : 0.0f);
    auto* hf = ground->addComponent<HeightfieldCollider>();
    hf->columns = terrain.columns;
    hf->rows = terrain.rows;
    hf->spacing = Vec2(terrain.spacing);
    hf->heights = terrain.heights;
    // A name that is not in the map makes at() throw std::out_of_range, which buildMap does not
    // catch, so names must have been checked by this point.
    hf->material = mats.byName.at(terrain.material).physics;
    addGroundSurfaces(*map, mats, terrain, painted, hf);
    // The node goes to the middle of the terrain: x from -50 to 150 puts it at 50. Its height
    // stays 0, so the grid's heights are also heights in the map.
    ground->transform().setPosition(
        {(terrain.min.x + terrain.max.x) * 0.5f, 0, (terrain.min.y + terrain.max.y) * 0.5f});
    {
        // A surface has no inside: whatever a hard crash drives through it lands on this floor.
        const float lowest = *std::min_element(terrain.heights.begin(), terrain.heights.end());
        Node* floor = ground->createChild("Floor");
        // The box is 2 thick around this point, so its top lies 2 under the lowest ground. With a
        // lowest height of -4 it reaches from -8 to -6.
        floor->transform().setLocalPosition({0, lowest - 3, 0});
        floor->addComponent<BoxCollider>()->size = {terrain.max.x - terrain.min.x, 2, terrain.max.y - terrain.min.y};
    }
    // The drawn grid was laid out in map coordinates: shift it back under the centred collider.
    for (MeshVertex& v : ground->getComponent<MeshRenderer>()->mesh->vertices)
        v.position -= ground->transform().position();

    // One node and one merged mesh for each material, however many shapes use it.
    for (auto& [material, pieces] : batches.drawn) {
        const MapMaterial& m = mats.byName.at(material);
        Node* n = drawnNode(*map, "Static " + material, mergeMeshes(pieces, material), m.draw);
        // Collision comes from the material's solid batch, not from the drawn mesh. A material
        // with no such batch is drawn without a collider.
        auto solid = batches.solid.find(material);
        if (solid != batches.solid.end()) addMeshCollider(*n, *mergeMeshes(solid->second, material), m.physics);
    }
    // These nodes get a collider and no renderer, so the boxes themselves are not drawn.
    for (auto& [material, boxes] : batches.boxes) {
        Node* group = map->createChild("Boxes " + material);
        for (const Batches::Box& b : boxes) {
            Node* n = group->createChild("Box");
            n->transform().setPosition(b.position);
            n->transform().setRotation(b.rotation);
            auto* c = n->addComponent<BoxCollider>();
            c->size = b.size;
            c->material = mats.byName.at(material).physics;
        }
    }

    if (const DataValue* h = root.find("horizon")) {
        const std::string path = "horizon";
        if (!h->isObject()) throw Invalid(path, "must be an object");
        onlyKnown(*h, path, {"material", "height", "solid"});
        const MapMaterial& m = mats.get(need(*h, path, "material"), path + ".material");
        // Without a height the horizon lies at 0.
        const float y = numberOr(*h, path, "height", 0, -500, 500);
        Node* n = drawnNode(*map, "Horizon", horizonMesh(terrain.min, terrain.max, y), m.draw);
        if (h->find("solid") && flag(*h->find("solid"), path + ".solid")) {
            // Ground to ride on past the terrain: four slabs framing it, none beneath it.
            const Vec2 lo = terrain.min, hi = terrain.max;
            const float R = kHorizon;
            auto slab = [&](Vec2 a, Vec2 b) {
                Node* s = n->createChild("Ground");
                // The slab is 1 thick and centred half a unit down, so its top is level with the
                // drawn horizon: for y = 0 it reaches from -1 to 0.
                s->transform().setPosition({(a.x + b.x) * 0.5f, y - 0.5f, (a.y + b.y) * 0.5f});
                auto* c = s->addComponent<BoxCollider>();
                c->size = {b.x - a.x, 1, b.y - a.y};
                c->material = m.physics;
            };
            // The same four rectangles as in horizonMesh; change both together, or the ground
            // ridden on no longer matches the one seen.
            slab({-R, -R}, {R, lo.y});
            slab({-R, hi.y}, {R, R});
            slab({-R, lo.y}, {lo.x, hi.y});
            slab({hi.x, lo.y}, {R, hi.y});
        }
    }
    if (const DataValue* w = root.find("water")) {
        const std::string path = "water";
        if (!w->isObject()) throw Invalid(path, "must be an object");
        onlyKnown(*w, path, {"material", "height", "speed", "deep"});
        const MapMaterial& m = mats.get(need(*w, path, "material"), path + ".material");
        const float y = number(need(*w, path, "height"), path + ".height", -100, 100);
        auto water = std::make_shared<Mesh>();
        water->name = "water";
        face(*water, {-kHorizon, y, -kHorizon}, {-kHorizon, y, kHorizon}, {kHorizon, y, kHorizon},
             {kHorizon, y, -kHorizon}, {0, 1, 0});
        // The ripple picture repeats every 12 units.
        for (MeshVertex& v : water->vertices) v.uv = Vec2(v.position.x, v.position.z) / 12.0f;
        // A copy, because the changes below must not reach other shapes drawn with the same
        // material.
        auto material = std::make_shared<Material>(*m.draw);
        // White, since waterFrames already works the material's colour into the pictures and it
        // would otherwise tint them twice.
        material->setColor(Vec4(1, 1, 1, 1));
        material->setFloat("_Glossiness", 0.8f);
        Node* n = drawnNode(*map, "Water", water, material);
        n->getComponent<MeshRenderer>()->castShadows = false;
        auto* sea = n->addComponent<Water>();
        sea->height = y;
        // Without "deep" in the file the component keeps its own default, which is passed in as
        // the fallback.
        sea->deep = numberOr(*w, path, "deep", sea->deep, 0.1f, 10);
        auto* anim = n->addComponent<TextureAnimator>();
        // The animator holds the very material the mesh is drawn with, so a texture set on it
        // shows on the water.
        anim->material = material;
        anim->textures = waterFrames(m.color);
        anim->speed = numberOr(*w, path, "speed", 6, 0, 60);
        // Gives the water its first picture at once, before the animator has run.
        material->setMainTexture(anim->textures.front());
    }
    // Required, while horizon and water may be left out.
    const DataValue& sky = need(root, "", "sky");
    {
        const std::string path = "sky";
        if (!sky.isObject()) throw Invalid(path, "must be an object");
        onlyKnown(
            sky, path,
            {"color", "fogDensity", "fogStart", "fogColor", "zenith", "sun", "sunColor", "sunIntensity", "ambient"});
        auto* s = map->addComponent<Sky>();
        // Throws when the key is missing, so the optional colours are asked for with find first.
        auto colour = [&](const char* key) {
            auto c = numbers(need(sky, path, key), path + "." + key, {3}, 0, 1);
            return Vec4(c[0], c[1], c[2], 1);
        };
        s->color = colour("color");
        s->fogDensity = numberOr(sky, path, "fogDensity", 0.0035f, 0, 0.1f);
        s->fogStart = numberOr(sky, path, "fogStart", 25, 0, 5000);
        // The fog's colour goes into the sky's horizon member. Left out, it keeps the value Sky
        // starts with, and so does zenith.
        if (sky.find("fogColor")) s->horizon = colour("fogColor");
        if (sky.find("zenith")) s->zenith = colour("zenith");
        if (sky.find("sun")) {
            // Its height over the horizon and the heading its light travels, in degrees.
            auto a = numbers(*sky.find("sun"), path + ".sun", {2}, -360, 360);
            // The list was checked against -360 to 360 for both numbers; the height needs this
            // narrower range, while the heading may be any angle in the wider one.
            if (a[0] < 2 || a[0] > 90) throw Invalid(path + ".sun", "the sun's height must be 2 to 90 degrees");
            s->hasSun = true;
            s->sunDirection = quatFromEuler(a[0], a[1], 0) * vec3::forward;
            // Without sunColor the sky's own default stays. It is wrapped in a Vec4 so that both
            // branches have one type.
            s->sunColor = Vec3(sky.find("sunColor") ? colour("sunColor") : Vec4(s->sunColor, 1));
            s->sunIntensity = numberOr(sky, path, "sunIntensity", 1, 0, 4);
        } else if (sky.find("sunColor") || sky.find("sunIntensity")) {
            // Without a sun these two would have no effect, so they are refused instead of being
            // ignored.
            throw Invalid(path + ".sun", "needed with sunColor and sunIntensity");
        }
        if (const DataValue* amb = sky.find("ambient")) {
            // Light from the sky above and bounced up from the ground.
            const std::string at = path + ".ambient";
            auto c = numbers(*amb, at, {6}, 0, 1);
            s->hasAmbient = true;
            s->ambientSky = {c[0], c[1], c[2]};
            s->ambientGround = {c[3], c[4], c[5]};
        }
    }
    return map;
}

// Gives null with error set when the file does not load or a check throws Invalid, and leaves
// error alone on success. Other exceptions pass through to the caller.
std::unique_ptr<Node> buildMap(const std::filesystem::path& file, const std::string& name, std::string& error) {
    DataValue root;
    std::string why;
    if (!loadDataFile(file, root, why)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    try {
        return buildMapFrom(root, name);
    } catch (const Invalid& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
}

}  // namespace dl
