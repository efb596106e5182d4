// Vehicle templates wear their look files and are dressed from the profile, as in the garage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "content/GameSetup.h"
#include "content/common/ContentPaths.h"
#include "content/vehicle/VehicleLook.h"
#include "content/vehicle/VehicleLookHookup.h"
#include "content/vehicle/VehicleTemplates.h"
#include "garage/AppearanceTables.h"
#include "garage/colores.h"
#include "garage/ruedas.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"

namespace dl {
namespace {

// Follows a stored option through to what is drawn: a value goes into the world's profile, a
// vehicle is built, one frame runs, and materials and active flags are read off nodes found by
// name. `ride` moves the built template into the world and keeps only a raw pointer, so a vehicle
// is usable just as long as its `World`. The refused-look test points DIRTLINE_CONTENT at a
// temporary folder while it runs, and the last test skips the template and calls the dressing hook
// on a standing look itself.
Node* ride(World& world, const char* kind) {
    auto built = vehicleTemplate(kind).build(world);
    EXPECT_TRUE(built) << kind;
    return built ? world.addRoot(std::move(built)) : nullptr;
}

// Null stands both for a missing node and for a node without a renderer. Callers dereference the
// result directly, so the names they pass have to exist in the look.
MeshRenderer* part(Node& vehicle, const char* name) {
    Node* n = vehicle.findDescendant(name);
    return n ? n->getComponent<MeshRenderer>() : nullptr;
}

TEST(VehicleDress, EachKindIsDressedFromTheProfile) {
    // `store` runs before the vehicle is built and `check` after its first frame; each row touches
    // just the options it reads back.
    struct Case {
        const char* kind;
        std::function<void(ProfileStore&)> store;
        std::function<void(Node&)> check;
    } cases[] = {
        {"SMX", [](ProfileStore& p) { profile::keys::numcol.set(p, 2); },
         [](Node& v) {
             // The material's number is one above the stored index: numcol 2 selects "mat3" and
             // the colour `paintColours[2]`.
             for (const char* painted : {"moto", "face", "susp"})
                 EXPECT_EQ(part(v, painted)->sharedMaterial()->name, "mat3");
             EXPECT_EQ(part(v, "moto")->sharedMaterial()->color(), paintColours[2].rgba());
             // `motocc` is the part tinted from rv, gv and bv when numcol is 6; with a ready paint
             // set chosen it has to be switched off.
             EXPECT_FALSE(v.findDescendant("motocc")->activeSelf());
         }},
        {"SMX", [](ProfileStore& p) { profile::keys::numtire.set(p, 1); },
         [](Node& v) {
             // Both tyre sets hang on the vehicle at once and the option only flips active flags,
             // so the old set going off matters as much as the new one coming on.
             EXPECT_TRUE(v.findDescendant("fsm")->activeSelf());
             EXPECT_TRUE(v.findDescendant("bsm")->activeSelf());
             EXPECT_FALSE(v.findDescendant("fmx")->activeSelf());
         }},
        {"SMX", [](ProfileStore& p) { profile::keys::hnumcol.set(p, 9); },
         [](Node& v) { EXPECT_EQ(part(v, "HelmetStripe")->sharedMaterial()->name, "RiderHelmetRox"); }},
        {"QUAD", [](ProfileStore& p) { profile::keys::quanum.set(p, 0); },
         [](Node& v) { EXPECT_EQ(part(v, "qucol")->sharedMaterial()->color(), quadColours[0].rgba()); }},
        {"KART", [](ProfileStore& p) { profile::keys::kartcolor.set(p, 3); },
         [](Node& v) {
             // Same offset as the SMX paint: kartcolor 3 gives "mat4" with `kartColours[3]`.
             EXPECT_EQ(part(v, "chasis")->sharedMaterial()->name, "mat4");
             EXPECT_EQ(part(v, "chasis")->sharedMaterial()->color(), kartColours[3].rgba());
         }},
        // Every rider: helmet, goggles and both gloves.
        {"KART",
         [](ProfileStore& p) {
             // The helmet takes index 1 and the goggles index 2, so an applier reading the other's
             // key would show up as a wrong colour.
             profile::keys::hnumcol.set(p, 1);
             profile::keys::hnumcolgss.set(p, 2);
             profile::keys::glovnum.set(p, 2);
         },
         [](Node& v) {
             EXPECT_EQ(part(v, "Helmet")->sharedMaterial()->color(), helmetColours[1].rgba());
             EXPECT_EQ(part(v, "GoggleLens")->sharedMaterial()->color(), gogglesColours[2].rgba());
             int gloves = 0;
             // Both gloves carry the same name, so a lookup by name could reach only one of them;
             // the walk goes over the whole tree, and returning true lets it carry on after a
             // match too.
             v.visitMutable([&](Node& n) {
                 if (n.name() != "Glove") return true;
                 EXPECT_EQ(n.getComponent<MeshRenderer>()->sharedMaterial()->color(), glovesColours[2].rgba());
                 ++gloves;
                 return true;
             });
             // Without the count, a vehicle with no gloves would pass, as the colour check inside
             // the walk would never run.
             EXPECT_EQ(gloves, 2);
         }},
    };
    // A fresh world for each case brings a fresh profile, so an option set for one SMX row cannot
    // leak into the next.
    for (const Case& c : cases) {
        World world;
        setupGameWorld(world);
        c.store(world.profile());
        Node* v = ride(world, c.kind);
        ASSERT_TRUE(v);
        world.advanceFrame(0.02f);
        SCOPED_TRACE(c.kind);
        c.check(*v);
    }
}

TEST(VehicleDress, TwoCopiesKeepTheirOwnInstanceTints) {
    World world;
    setupGameWorld(world);
    ProfileStore& p = world.profile();
    // numcol 6 is the case in which the paint comes from the three channel keys: 0.2, 0.4 and 0.6
    // end up as (0.2, 0.4, 0.6, 1) on `motocc`.
    profile::keys::numcol.set(p, 6);
    profile::keys::rv.set(p, 0.2f);
    profile::keys::gv.set(p, 0.4f);
    profile::keys::bv.set(p, 0.6f);
    Node* a = ride(world, "SMX");
    Node* b = ride(world, "SMX");
    world.advanceFrame(0.02f);
    for (const char* tinted : {"motocc", "facecc", "Helmet"}) {
        SCOPED_TRACE(tinted);
        MeshRenderer *ra = part(*a, tinted), *rb = part(*b, tinted);
        // Compared before anything is written: after the call to `material()` a difference could
        // also come from an instance made by that call.
        ASSERT_NE(ra->sharedMaterial(), rb->sharedMaterial());
        const Vec4 before = rb->sharedMaterial()->color();
        // Magenta is far from the stored tint, so a material shared by both copies would visibly
        // change `before`.
        ra->material().setColor({1, 0, 1, 1});
        EXPECT_EQ(rb->sharedMaterial()->color(), before);
    }
    EXPECT_EQ(part(*a, "motocc")->sharedMaterial()->color(), Vec4(1, 0, 1, 1));
    EXPECT_EQ(part(*b, "motocc")->sharedMaterial()->color(), Vec4(0.2f, 0.4f, 0.6f, 1));
    // Whole paint sets are swapped, not tinted: both copies may share them.
    EXPECT_EQ(part(*a, "moto")->sharedMaterial(), part(*b, "moto")->sharedMaterial());
}

TEST(VehicleDress, TheLookFollowsTheRigsMovingParts) {
    World world;
    setupGameWorld(world);
    Node* v = ride(world, "SMX");
    // The fork, shock and wheels move with the suspension and the spin; the look's parts ride on them.
    struct Hung {
        // `part` is a name from the look file, `anchor` the name of the rig's own node, such as
        // "Fork", not the key "fork" that look files use. The direct parent is compared, so a part
        // hung on another part would not match.
        const char* part;
        const char* anchor;
    } hung[] = {{"face", "Fork"},     {"bar", "Handles"},  {"fmx", "FrontVisualWheel"},
                {"bmx", "RearWheel"}, {"arm", "SwingArm"}, {"shockSpring", "Spring"},
                {"moto", "Body"}};
    for (const Hung& h : hung) EXPECT_EQ(v->findDescendant(h.part)->parent()->name(), h.anchor) << h.part;
    EXPECT_EQ(v->findDescendant("Tank"), nullptr) << "the rig's own shapes are not drawn as well";
}

TEST(VehicleDress, ARefusedLookFileIsLoggedOnceAndTheRigDrawsItsOwnShapes) {
    const auto dir = std::filesystem::temp_directory_path() / "dirtline-dress-test";
    std::filesystem::create_directories(dir / "looks");
    std::filesystem::create_directories(dir / "vehicles");
    // The real tuning file is needed for the rig to build at all; overwriting lets the test run
    // again over a folder left by an interrupted run.
    std::filesystem::copy_file(contentPath("vehicles/smx.json"), dir / "vehicles/smx.json",
                               std::filesystem::copy_options::overwrite_existing);
    // Red is 2 where colours run from 0 to 1, which is enough to refuse the file. The temporary
    // stream closes at the end of the statement, so the text is on disk before the build reads it.
    std::ofstream(dir / "looks/smx.json") << R"({"materials": {"paint": {"color": [2, 0, 0]}}, "parts": []})";
    // Copied into a string because `setenv` may invalidate the pointer `getenv` returned. An empty
    // value counts as not set and is unset again at the end.
    const std::string kept = std::getenv("DIRTLINE_CONTENT") ? std::getenv("DIRTLINE_CONTENT") : "";
    setenv("DIRTLINE_CONTENT", dir.c_str(), 1);
    {
        // The inner scope ends the world and the log capture before the variable is restored and
        // the folder removed.
        World world;
        setupGameWorld(world);
        // Capturing starts after the setup, so only lines logged by the two builds are counted.
        log::Capture log;
        Node* first = ride(world, "SMX");
        Node* second = ride(world, "SMX");
        ASSERT_TRUE(first && second);
        // Two builds and one line: the second vehicle must fall back to the rig's shapes without
        // reporting the file again.
        EXPECT_EQ(log.lines(), 1) << log.text();
        EXPECT_TRUE(log.contains((dir / "looks/smx.json").string() + ": materials.paint.color[0]: ")) << log.text();
        for (Node* v : {first, second}) {
            EXPECT_NE(v->findDescendant("Tank"), nullptr);
            EXPECT_EQ(v->findDescendant("moto"), nullptr);
        }
        // The undressed vehicles must also get through a frame without the parts a look would have
        // brought.
        world.advanceFrame(0.02f);
    }
    if (kept.empty()) unsetenv("DIRTLINE_CONTENT");
    else setenv("DIRTLINE_CONTENT", kept.c_str(), 1);
    std::filesystem::remove_all(dir);
}

TEST(VehicleDress, TheAppliersGoWhereTheLookHasTheirParts) {
    // The kinds without a rig here stand as their looks; the same hook dresses them.
    struct Case {
        const char* kind;
        std::function<void(ProfileStore&)> store;
        std::function<void(Node&)> check;
    } cases[] = {
        {"PIT BIKE", [](ProfileStore& p) { profile::keys::pbnum.set(p, 1); },
         [](Node& v) {
             // One option colours five separate parts, so each is checked by name.
             for (const char* painted : {"depositopb", "pl1pb", "pl2pb", "pl3pb", "nospb"})
                 EXPECT_EQ(part(v, painted)->sharedMaterial()->color(), pitBikeColours[1].rgba()) << painted;
         }},
        {"STUNT", [](ProfileStore& p) { profile::keys::stconum.set(p, 0); },
         [](Node& v) {
             EXPECT_EQ(part(v, "frame")->sharedMaterial()->color(), stuntColours[0].rgba());
             EXPECT_EQ(part(v, "rearTyreRim")->sharedMaterial()->color(), stuntColours[0].rgba());
         }},
        {"SCOOTER", [](ProfileStore& p) { profile::keys::scutcnu.set(p, 2); },
         [](Node& v) { EXPECT_EQ(part(v, "body")->sharedMaterial()->color(), scooterColours[2].rgba()); }},
        {"SPORT", [](ProfileStore& p) { profile::keys::sportnum.set(p, 3); },
         [](Node& v) {
             // The part has two materials and the option belongs to the second; the first must
             // keep its own colour, which a tint applied to the whole part would break.
             EXPECT_EQ(part(v, "sporcolren")->sharedMaterials.at(1)->color(), sportColours[3].rgba());
             EXPECT_NE(part(v, "sporcolren")->sharedMaterials.at(0)->color(), sportColours[3].rgba());
         }},
        // Kinds with no paint or tyre option keep their own livery and wheels.
        {"MXE-03", [](ProfileStore& p) { profile::keys::numcol.set(p, 1); },
         [](Node& v) {
             // The option is stored, yet no applier may be attached that would act on it.
             EXPECT_EQ(v.getComponent<colores>(), nullptr);
             EXPECT_EQ(v.getComponent<ruedas>(), nullptr);
         }},
        {"TRAIL", [](ProfileStore& p) { profile::keys::numtire.set(p, 1); },
         [](Node& v) { EXPECT_EQ(v.getComponent<ruedas>(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        World world;
        setupGameWorld(world);
        c.store(world.profile());
        const VehicleKind* kind = findVehicleKind(c.kind);
        ASSERT_TRUE(kind);
        const VehicleLook* look = vehicleLookOf(*kind);
        ASSERT_TRUE(look);
        std::string error;
        auto standing = buildStandingLook(*look, c.kind, error);
        ASSERT_TRUE(standing) << error;
        VehicleParts parts;
        parts.kind = kind;
        // `parts.root` only borrows the node; `standing` stays the owner until `addRoot` takes it,
        // so the dressing has to come before the move.
        parts.root = standing.get();
        dressFromProfile(world, parts);
        Node* v = world.addRoot(std::move(standing));
        world.advanceFrame(0.02f);
        c.check(*v);
    }
}

}  // namespace
}  // namespace dl
