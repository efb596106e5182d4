// Look files: a good one builds its named parts on their anchors with their materials; a bad one
// is refused with one line naming file, field and reason; the shipped looks carry the parts the
// appliers look for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "content/common/ContentPaths.h"
#include "content/vehicle/VehicleLook.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/MergedModel.h"
#include "platform/render/MeshRenderer.h"

namespace dl {
namespace {

// Takes look files from JSON text to nodes: text is written to a temporary folder,
// `loadVehicleLook` turns it into a look or an error, and the look is built either on the nodes in
// `Anchors` or alone by `buildStandingLook`. `kGood` is the common source, and the refusal tests
// edit it by text search, so its exact wording, spacing and part order matter to them. Failures
// come back as an empty result with the reason in `error`. The last two tests load the shipped
// files instead.
std::filesystem::path writeLook(const std::string& name, const std::string& text) {
    // The process id keeps test processes running at the same time out of each other's files.
    // Within one process a repeated name simply overwrites the earlier file.
    auto dir = std::filesystem::temp_directory_path() / ("dl-looks-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / (name + ".json");
    // The unnamed stream is closed when the statement ends, so a caller can load the file straight
    // away.
    std::ofstream(file) << text;
    return file;
}

// Error messages count parts from zero in this order: moto 0, tank 1, leg 2, fmx 3, fsm 4,
// sporcolren 5. Inserting or moving a part shifts the indices expected below. The three materials
// cover the three sharing scopes; `paint` names none and so gets one material per part.
const char* kGood = R"({
  "materials": {
    "paint":  { "color": [0.9, 0.2, 0.1], "gloss": 0.6 },
    "trim":   { "color": [0.1, 0.1, 0.1, 1], "share": "vehicle" },
    "rubber": { "color": [0.05, 0.05, 0.05], "share": "all" }
  },
  "stand": { "frontWheel": [0, 0.3, 0.9], "fork": { "position": [0, 1, 0.8], "rotation": [-20, 0, 0] } },
  "parts": [
    { "name": "moto", "parent": "chassis", "material": "paint", "shape": "roundedBox", "size": [0.3, 0.2, 0.5],
      "bevel": 0.05, "position": [0, 0.9, 0.2], "rotation": [-10, 0, 0] },
    { "name": "tank", "parent": "moto", "material": "paint", "shape": "roundedBox", "size": [0.3, 0.2, 0.5], "bevel": 0.05 },
    { "name": "leg", "parent": "fork", "material": "trim", "shape": "cylinder", "radius": 0.02,
      "from": [0, 0, 0], "to": [0, -0.6, 0.1] },
    { "name": "fmx", "parent": "frontWheel", "material": "rubber", "shape": "tyre", "radius": 0.3, "width": 0.1,
      "innerRadius": 0.2, "treadDepth": 0.02, "knobs": 20, "rotation": [0, 0, 90] },
    { "name": "fsm", "parent": "frontWheel", "material": "rubber", "shape": "tyre", "radius": 0.3, "width": 0.12,
      "innerRadius": 0.22, "hidden": true },
    { "name": "sporcolren", "parent": "chassis", "material": ["trim", "paint"], "pieces": [
      { "shape": "shell", "size": [0.3, 0.3, 0.6], "roundness": [0.5, 0.5] },
      { "shape": "box", "size": [0.1, 0.1, 0.1], "position": [0, 0.2, 0], "material": "paint" },
      { "shape": "box", "size": [0.1, 0.1, 0.1], "position": [0, -0.2, 0], "scale": [-1, 1, 1] }
    ] }
  ]
})";

// The members are initialised in the order they are declared and each builds on the one before, so
// that order must stay. `chassis` owns the whole tree; the other two are borrowed pointers into
// it.
struct Anchors {
    std::unique_ptr<Node> chassis = Node::create("Body");
    Node* fork = chassis->createChild("Fork");
    Node* wheel = fork->createChild("FrontVisualWheel");
    // The keys are the anchor names used in look files, while the nodes carry rig names such as
    // "Body". The pointers hold only as long as this object lives.
    LookAnchors map() { return {{"chassis", chassis.get()}, {"fork", fork}, {"frontWheel", wheel}}; }
};

// Null means no such node or no renderer on it.
MeshRenderer* renderer(Node& root, const char* name) {
    Node* n = root.findDescendant(name);
    return n ? n->getComponent<MeshRenderer>() : nullptr;
}

std::string without(std::string text, const std::string& cut) {
    // Only the first occurrence goes. The text must contain `cut`: otherwise `find` gives npos and
    // `erase` throws.
    text.erase(text.find(cut), cut.size());
    return text;
}

TEST(VehicleLook, BuildsEachPartOnItsAnchorNamedAndWithItsMaterials) {
    std::string error;
    auto look = loadVehicleLook(writeLook("good", kGood), error);
    ASSERT_TRUE(look) << error;
    // Two sets of anchors stand for two vehicles built from one loaded look, which is what tells
    // sharing within a vehicle from sharing between vehicles.
    Anchors a, b;
    ASSERT_TRUE(buildVehicleLook(*look, a.map(), error)) << error;
    ASSERT_TRUE(buildVehicleLook(*look, b.map(), error)) << error;

    MeshRenderer* moto = renderer(*a.chassis, "moto");
    ASSERT_NE(moto, nullptr);
    EXPECT_EQ(moto->node().parent(), a.chassis.get());
    // The file gives three numbers for this colour; the missing alpha becomes 1.
    EXPECT_EQ(moto->sharedMaterial()->color(), Vec4(0.9f, 0.2f, 0.1f, 1));
    EXPECT_FLOAT_EQ(moto->sharedMaterial()->getFloat("_Glossiness"), 0.6f);
    EXPECT_EQ(moto->transform().localPosition(), Vec3(0, 0.9f, 0.2f));
    // A parent may be another part as well as an anchor, so `tank` moves with `moto`.
    EXPECT_EQ(renderer(*a.chassis, "tank")->node().parent(), &moto->node());
    // Same shape, same parameters: one mesh for the renderer to keep.
    EXPECT_EQ(renderer(*a.chassis, "tank")->mesh, moto->mesh);

    // Each part its own paint, one trim per vehicle, one rubber for all.
    MeshRenderer* motoB = renderer(*b.chassis, "moto");
    EXPECT_NE(moto->sharedMaterial(), motoB->sharedMaterial());
    EXPECT_NE(moto->sharedMaterial(), renderer(*a.chassis, "tank")->sharedMaterial());
    EXPECT_EQ(renderer(*a.chassis, "fmx")->sharedMaterial(), renderer(*b.chassis, "fmx")->sharedMaterial());
    // `sporcolren` lists "trim" first and `sharedMaterial()` gives the first of a part's
    // materials, so both parts must show the vehicle's one trim.
    EXPECT_EQ(renderer(*a.chassis, "leg")->sharedMaterial(), renderer(*a.chassis, "sporcolren")->sharedMaterial());
    EXPECT_NE(renderer(*a.chassis, "leg")->sharedMaterial(), renderer(*b.chassis, "leg")->sharedMaterial());
    EXPECT_EQ(renderer(*a.chassis, "leg")->sharedMaterial()->name, "trim")
        << "appliers find a vehicle's material by name";
    EXPECT_EQ(renderer(*a.chassis, "fmx")->node().parent(), a.wheel);
    EXPECT_EQ(renderer(*a.chassis, "fmx")->mesh->shape, Mesh::Shape::Tyre);
    EXPECT_TRUE(renderer(*a.chassis, "fmx")->node().activeSelf());
    EXPECT_FALSE(renderer(*a.chassis, "fsm")->node().activeSelf()) << "hidden parts wait for an option to show them";

    // "from" and "to": placed half way, its length along the line.
    MeshRenderer* leg = renderer(*a.chassis, "leg");
    EXPECT_EQ(leg->node().parent(), a.fork);
    // From (0, 0, 0) to (0, -0.6, 0.1) the middle is (0, -0.3, 0.05).
    EXPECT_LT(glm::length(leg->transform().localPosition() - Vec3(0, -0.3f, 0.05f)), 1e-5f);
    // The cylinder's length runs along its local Y axis, so the rotation has to turn that axis
    // into the direction from "from" to "to".
    EXPECT_LT(glm::length(leg->transform().localRotation() * Vec3(0, 1, 0) - glm::normalize(Vec3(0, -0.6f, 0.1f))),
              1e-5f);
    // The length is not in the file; it is the distance between the two ends, here the root of
    // 0.37, about 0.608.
    EXPECT_NEAR(leg->mesh->size.y, std::sqrt(0.36f + 0.01f), 1e-5f);

    // Pieces merge into one mesh, a sub-mesh per material in the part's order.
    MeshRenderer* sport = renderer(*a.chassis, "sporcolren");
    // Three pieces but two materials: the shell and the last box name no material and fall to the
    // first one, "trim".
    ASSERT_EQ(sport->sharedMaterials.size(), 2u);
    // The order is that of the part's own list, trim then paint, not that of the file's
    // "materials", where paint comes first.
    EXPECT_EQ(sport->sharedMaterials[0]->color(), Vec4(0.1f, 0.1f, 0.1f, 1));
    EXPECT_EQ(sport->sharedMaterials[1]->color(), Vec4(0.9f, 0.2f, 0.1f, 1));
    ASSERT_EQ(sport->mesh->subMeshes.size(), 2u);
    // A box is 6 faces of 2 triangles with 3 indices each, which makes 36. A second box in this
    // sub-mesh would make it 72.
    EXPECT_EQ(sport->mesh->subMeshes[1].indexCount, 36u) << "the one box in paint";
}

TEST(VehicleLook, AMissingAnchorRefusesTheWholeLook) {
    std::string error;
    auto look = loadVehicleLook(writeLook("good", kGood), error);
    ASSERT_TRUE(look) << error;
    Anchors a;
    auto anchors = a.map();
    // The first part to need this anchor is number 3, after three parts whose anchors are all
    // present.
    anchors.erase("frontWheel");
    EXPECT_FALSE(buildVehicleLook(*look, anchors, error));
    EXPECT_EQ(error, look->file + ": parts[3].parent: anchor \"frontWheel\" is not on this vehicle");
    // `moto` is part 0 and could have been built before the gap was met; its absence shows that a
    // refusal leaves the caller's nodes as they were.
    EXPECT_EQ(a.chassis->findChild("moto"), nullptr) << "nothing is half built";
}

TEST(VehicleLook, StandsAloneOnTheAnchorsItsFilePlaces) {
    std::string error;
    auto look = loadVehicleLook(writeLook("good", kGood), error);
    ASSERT_TRUE(look) << error;
    auto root = buildStandingLook(*look, "Good", error);
    ASSERT_TRUE(root) << error;
    Node* fork = root->findChild("fork");
    ASSERT_NE(fork, nullptr);
    // The fork is placed by an object with position and rotation, the front wheel by a bare list
    // holding just a position; "stand" accepts both forms.
    EXPECT_EQ(fork->transform().localPosition(), Vec3(0, 1, 0.8f));
    // The file says -20 degrees, which reads back as 340 because the angle is given in the range
    // from 0 to 360.
    EXPECT_NEAR(fork->transform().localEulerAngles().x, 340, 1e-3f);
    // In a standing look the anchor nodes are named by their keys, "fork" here, not by the rig's
    // node names.
    EXPECT_NE(fork->findChild("leg"), nullptr);
    EXPECT_NE(root->findChild("moto"), nullptr) << "the chassis is the root";

    // Loading still succeeds without the entry. Only standing alone needs it, as a rig would
    // supply its own front wheel.
    auto noWheel = loadVehicleLook(writeLook("nostand", without(kGood, "\"frontWheel\": [0, 0.3, 0.9], ")), error);
    ASSERT_TRUE(noWheel) << error;
    EXPECT_EQ(buildStandingLook(*noWheel, "NoStand", error), nullptr);
    EXPECT_EQ(error, noWheel->file + ": stand.frontWheel: missing (the parts hang on it)");
}

TEST(VehicleLook, BadFilesAreRefusedWithFileFieldAndReason) {
    const std::string good = kGood;
    // Each row swaps one piece of `kGood` for a faulty one. Long `from` texts pick out one of two
    // similar parts: width 0.12 singles out `fsm`, and the line break before "bevel" singles out
    // `moto`. The row giving `tank` the parent "leg" names a real part, but one listed later, so a
    // parent must come before its children.
    struct Case {
        const char* from;
        const char* to;
        // Only the start of the message after the file name; some rows stop inside a list of
        // allowed names, so adding a shape or anchor at its end breaks nothing here.
        const char* message;
    } cases[] = {
        {"\"shape\": \"roundedBox\", \"size\": [0.3, 0.2, 0.5],\n      \"bevel\"",
         "\"shape\": \"cube\", \"size\": [0.3, 0.2, 0.5],\n      \"bevel\"",
         "parts[0].shape: unknown shape \"cube\" (one of box, roundedBox,"},
        {"\"parent\": \"frontWheel\", \"material\": \"rubber\", \"shape\": \"tyre\", \"radius\": 0.3, \"width\": 0.1",
         "\"parent\": \"frontwheel\", \"material\": \"rubber\", \"shape\": \"tyre\", \"radius\": 0.3, \"width\": 0.1",
         "parts[3].parent: \"frontwheel\" is neither an anchor (chassis, fork,"},
        {"\"radius\": 0.02,", "\"radius\": \"thin\",", "parts[2].radius: must be a number"},
        {"\"radius\": 0.02,", "\"radius\": -0.02,", "parts[2].radius: must be between 0.0005 and 20, is -0.02"},
        {"\"radius\": 0.02,", "", "parts[2].radius: missing (a cylinder needs it)"},
        {"\"radius\": 0.02,", "\"radius\": 0.02, \"radus\": 0.03,", "parts[2].radus: unknown field"},
        {"\"knobs\": 20", "\"knobs\": 20.5", "parts[3].knobs: must be a whole number"},
        {"\"material\": \"trim\", \"shape\": \"cylinder\"", "\"material\": \"trin\", \"shape\": \"cylinder\"",
         "parts[2].material: no material slot \"trin\""},
        {"\"color\": [0.9, 0.2, 0.1]", "\"color\": [0.9, 0.2]",
         "materials.paint.color: must be a list of 3 or 4 numbers"},
        {"\"color\": [0.9, 0.2, 0.1]", "\"color\": [0.9, 0.2, 1.5]",
         "materials.paint.color[2]: must be between 0 and 1"},
        {"\"gloss\": 0.6", "\"gloss\": 0.6, \"texture\": \"marble\"",
         "materials.paint.texture: unknown texture \"marble\""},
        {"\"name\": \"tank\"", "\"name\": \"moto\"", "parts[1].name: \"moto\" is already a part"},
        {"\"name\": \"tank\"", "\"name\": \"seat\"", "parts[1].name: \"seat\" is already an anchor"},
        {"\"parent\": \"moto\"", "\"parent\": \"leg\"", "parts[1].parent: \"leg\" is neither an anchor"},
        {"\"position\": [0, 0.2, 0], \"material\": \"paint\"", "\"position\": [0, 0.2, 0], \"material\": \"rubber\"",
         "parts[5].pieces[1].material: \"rubber\" is not one of the part's materials"},
        {"\"from\": [0, 0, 0], ", "", "parts[2].from: missing (\"from\" and \"to\" go together)"},
        {"\"hidden\": true", "\"hidden\": 1", "parts[4].hidden: must be true or false"},
        {"\"share\": \"vehicle\"", "\"share\": \"bike\"",
         "materials.trim.share: must be \"part\", \"vehicle\" or \"all\""},
        {"\"stand\": { \"frontWheel\"", "\"stand\": { \"frontwheel\"", "stand.frontwheel: not an anchor"},
        {"\"stand\": {", "\"grip\": [0.3, 0], \"stand\": {", "grip: must be a list of 3 numbers"},
        {"\"scale\": [-1, 1, 1]", "\"scale\": [0, 1, 1]",
         "parts[5].pieces[2].scale: must not flatten a part to nothing"},
        {"\"pieces\": [", "\"shape\": \"box\", \"pieces\": [",
         "parts[5].shape: a part has a shape or pieces, not both"},
        {"\"material\": \"rubber\", \"shape\": \"tyre\", \"radius\": 0.3, \"width\": 0.12",
         "\"material\": [\"rubber\", \"trim\"], \"shape\": \"tyre\", \"radius\": 0.3, \"width\": 0.12",
         "parts[4].material: one shape takes one material; several need pieces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string text = good;
        const auto at = text.find(c.from);
        // Stops the test when an edit to `kGood` has left a row without its text; `replace` would
        // throw on npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        // Replaces the first match only, so where a text occurs twice the earlier part is the one
        // changed.
        text.replace(at, std::string(c.from).size(), c.to);
        const auto file = writeLook("bad", text);
        std::string error;
        EXPECT_FALSE(loadVehicleLook(file, error));
        // With a start position of 0, `rfind` can match only at the very beginning, so this reads
        // as "starts with".
        EXPECT_EQ(error.rfind(file.string() + ": " + c.message, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
    // What the data loader says of a file that is not JSON, or not there, follows the file's name.
    for (auto [file, reason] : {std::pair{writeLook("broken", "{\"materials\": "), "syntax error"},
                                std::pair{writeLook("list", "[1, 2]"), "(file): must be a JSON object"},
                                std::pair{writeLook("good", kGood).parent_path() / "none.json", "cannot be opened"}}) {
        std::string error;
        EXPECT_FALSE(loadVehicleLook(file, error));
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        // The reason is searched for anywhere in the line, as other words may stand between it and
        // the file's name.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(VehicleLook, EveryShippedLookLoadsAndStandsAlone) {
    int looks = 0;
    // Every entry in the folder is loaded as a look, so a file of another kind placed there fails
    // the test. A missing folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(contentPath("looks"))) {
        SCOPED_TRACE(entry.path().string());
        std::string error;
        auto look = loadVehicleLook(entry.path(), error);
        ASSERT_TRUE(look) << error;
        // The file name without its extension serves as the root's name: "smx.json" stands as
        // "smx".
        auto standing = buildStandingLook(*look, entry.path().stem().string(), error);
        ASSERT_TRUE(standing) << error;
        ++looks;
        // Merged: a few surfaces for the whole vehicle, a far mesh of a fraction of its triangles,
        // and every part of the standing look in the model.
        ASSERT_TRUE(look->model);
        const MergedModel& m = *look->model;
        EXPECT_LE(m.detailed.surfaces.size(), 5u);
        // The far mesh must have strictly less than half the triangles: for 10000 in detail, at
        // most 4999.
        EXPECT_LT(m.simple.triangles() * 2, m.detailed.triangles());
        auto* merged = standing->getComponent<MergedRenderer>();
        ASSERT_NE(merged, nullptr);
        // The look's parts, the renderers and the model's parts are three lists read with one
        // index, so their order and length must agree.
        ASSERT_EQ(merged->parts.size(), look->parts.size());
        for (std::size_t i = 0; i < look->parts.size(); ++i) {
            ASSERT_TRUE(merged->parts[i]) << look->parts[i].name;
            EXPECT_EQ(merged->parts[i]->node().name(), look->parts[i].name);
            // Built hidden, an option's part (and what hangs on it) draws on its own when shown.
            const LookPart* hiddenOn = &look->parts[i];
            while (hiddenOn && !hiddenOn->hidden) hiddenOn = look->part(hiddenOn->parent);
            // The walk climbs from the part through its parents until it meets a hidden one or
            // runs out of parts at an anchor. In a file like `kGood`, `tank` climbs to `moto` and
            // then to the chassis, so its own mesh is expected in the model; `fsm` is hidden
            // itself, so null is expected.
            EXPECT_EQ(m.parts[i].mesh, hiddenOn ? nullptr : merged->parts[i]->mesh) << look->parts[i].name;
        }
    }
    // Keeps an empty folder from passing, since the loop would then check nothing.
    EXPECT_GE(looks, 3);
}

TEST(VehicleLook, ShippedLooksCarryThePartsTheAppliersFindByName) {
    // Some appliers tint a part found by name, others a material that all of one vehicle's parts
    // of that colour share.
    struct Case {
        // The file's name without folder or extension; both are added when it is loaded.
        const char* file;
        std::vector<const char*> parts;
        std::vector<const char*> vehicleMaterials;
    } cases[] = {
        {"smx", {"moto", "motocc", "face", "facecc", "susp", "fmx", "bmx", "fsm", "bsm"}, {}},
        {"quad", {"qucol"}, {}},
        {"kart", {"chasis"}, {}},
        {"sport", {"sporcolren"}, {}},
        {"stunt", {}, {"llanta", "chasis", "pt2s", "pt3s", "pt4s"}},
        {"scooter", {}, {"plastic3", "plastic5", "faro"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        auto look = loadVehicleLook(contentPath(std::string("looks/") + c.file + ".json"), error);
        ASSERT_TRUE(look) << error;
        for (const char* name : c.parts) EXPECT_NE(look->part(name), nullptr) << name;
        for (const char* name : c.vehicleMaterials) {
            auto slot = look->slots.find(name);
            // An assertion rather than an expectation, because the next line reads through the
            // iterator.
            ASSERT_NE(slot, look->slots.end()) << name;
            // With a material per part, a tint would reach one part only; with one for all, it
            // would spread to other vehicles of the kind.
            EXPECT_EQ(slot->second.share, LookSlot::Share::Vehicle) << name;
        }
    }
    std::string error;
    auto sport = loadVehicleLook(contentPath("looks/sport.json"), error);
    ASSERT_TRUE(sport) << error;
    // The count matters to the dressing: the sport colour goes to index 1 and would have nowhere
    // to go in a part with one material.
    EXPECT_EQ(sport->part("sporcolren")->materials.size(), 2u) << "the sport colour tints the second";
}

}  // namespace
}  // namespace dl
