// Tuning files: the shipped ones load; a bad one is refused with its file, field and reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "content/common/ContentPaths.h"
#include "content/vehicle/VehicleTemplates.h"
#include "content/vehicle/VehicleTuning.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "support/FileEdits.h"

namespace dl {
namespace {

// Checks how vehicle tuning files are loaded, refused and read again after a change. Most tests
// start from the shipped SMX text, or a tiny file that lacks most fields, and write it into a
// scratch folder laid out like the content folder. The refusal cases hand the loader a path
// directly, while the last two tests point DIRTLINE_CONTENT at the scratch folder so that the
// normal lookup by kind finds the file. Where a test needs the shipped text, it reads it before
// switching that variable.
std::string readSmx() { return test::readText(contentPath("vehicles/smx.json")); }

// The process id keeps test processes running side by side apart. Within one process each call
// returns the same folder, and files from an earlier test may still be in it, so a test writes its
// own smx.json before loading.
std::filesystem::path scratchDir() {
    auto d = std::filesystem::temp_directory_path() / ("dl-tuning-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "vehicles");
    return d;
}

TEST(Tuning, ShippedFilesLoadForEveryKind) {
    for (const std::string& kind : vehicleKinds()) {
        std::string error;
        auto t = loadVehicleTuningFor(*findVehicleKind(kind), error);
        ASSERT_TRUE(t) << error;
        // Catches a catalogue entry that points at another kind's file.
        EXPECT_EQ(t->kind, kind);
        EXPECT_GE(t->numOfGears, 1);
    }
}

TEST(Tuning, BadFilesAreRefusedNamingFileFieldAndReason) {
    // Each case holds the text to find, its replacement and the message expected. Some values pass
    // their own range and fail against another field: a torquereal of 900 is under 1000, but the
    // force may not exceed 50 N per kg, so 82.6 kg allows 4130 N and 15 kg allows 750 N. In a path
    // such as accelerationCurve[0][1], the first index is the key and the second the number within
    // it. The nesting case moves the old body under x to keep the brackets balanced.
    const std::vector<test::FileEdit> cases = {
        {"\"numOfGears\": 5,", "", "engine.numOfGears: missing"},
        {"\"numOfGears\": 5", "\"numOfGears\": 0", "engine.numOfGears: must be between 1 and 20, is 0"},
        {"\"numOfGears\": 5", "\"numOfGears\": 2.5", "engine.numOfGears: must be a whole number"},
        {"\"frontRadius\": 0.36", "\"frontRadius\": 0.6", "wheels.frontRadius: must be between"},
        {"[-0.5, ", "[-1, ", "engine.accelerationCurve[1]: key times must rise"},
        {"\"style\": \"dirt\"", "\"style\": \"chopper\"", "look.style: is \"chopper\", expected dirt, electric"},
        {"\"seatHeight\": 1.02", "\"seatHeight\": 0.7", "look.seatHeight: the seat must sit above the wheels"},
        {"\"front\": [1.5, 1.0]", "\"front\": \"grippy\"", "friction.front: must be a list of 2 numbers"},
        {"\"front\": [1.5, 1.0]", "\"front\": [0, 0]", "friction.front: static plus dynamic friction must be above 0"},
        {"\"kind\": \"SMX\"", "\"kind\": \"QUAD\"", "kind: is \"QUAD\", expected \"SMX\""},
        {"\"stuntMode\": false", "\"stuntMode\": 0", "steering.stuntMode: must be true or false"},
        {"{", "[", "(file)"},
        {"\"mass\": 82.6", "\"mass\": 1e999", "body.mass: the number 1e999 is too large"},
        {"\"mass\": 82.6", "\"mass\": -1e999", "body.mass: the number -1e999 is too large"},
        {"\"mass\": 82.6", "\"mass\": \"heavy\"", "body.mass: must be a number"},
        {"\"mass\": 82.6", "\"mass\": 5000", "body.mass: must be between 10 and 1000, is 5000"},
        {"\"torquereal\": 30", "\"torquereal\": 1e6", "engine.torquereal: must be between 0 and 1000, is 1e+06"},
        {"\"torquereal\": 30", "\"torquereal\": 900",
         "engine.torquereal: drives the 82.6 kg body with 16424.1 N, more than 4130 (5 g)"},
        {"\"mass\": 82.6", "\"mass\": 15", "engine.accelerationCurve: brakes the 15 kg body with 928 N, more than 750"},
        {"[-1, 464]", "[-1, 3000]", "engine.accelerationCurve[0][1]: must be between 0 and 2000"},
        {"[-1, 464]", "[-9, 170]", "engine.accelerationCurve[0][0]: must be between -1 and 1"},
        {"[[0, 35]", "[[0, 35, 1e5, 0]", "steering.steerAngle[0][2]: must be between"},
        {"\"frontSpring\": 20000", "\"frontSpring\": 1e7", "suspension.frontSpring: must be between 0 and 100000"},
        {"\"front\": [1.5, 1.0]", "\"front\": [1.5, 40]", "friction.front[1]: must be between 0 and 3"},
        {"\"wheelieup\": -11", "\"wheelieup\": -800", "engine.wheelieup: must be between -50 and 50"},
        {"\"rearPreload\": 0.4", "\"rearPreload\": 45", "suspension.rearPreload: must be between -20 and 20, is 45"},
        {"\"rearStop\": 19.7", "\"rearStop\": -1", "suspension.rearStop: must be between 0 and 60, is -1"},
        {", \"rearStopSpring\": 7165.7", "", "suspension.rearStopSpring: missing"},
        {"\"body\": {", "\"body\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]], \"x\": {",
         "body[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: nested deeper"},
    };
    const VehicleKind& smx = *findVehicleKind("SMX");
    const auto file = scratchDir() / "vehicles" / "smx.json";
    // The kind is fixed to SMX, so the case that renames the file's kind to QUAD is refused as a
    // mismatch.
    test::expectEditsRefused(readSmx(), file, cases, [&](const std::filesystem::path& f, std::string& error) {
        return loadVehicleTuning(f, smx, error);
    });
    std::string error;
    EXPECT_FALSE(loadVehicleTuning(file.parent_path() / "none.json", smx, error));
    EXPECT_NE(error.find("none.json: (file): cannot be opened"), std::string::npos) << error;
    // A folder bearing a file's name: on Linux a stream can open it and fail only on reading, so
    // it needs a reason of its own rather than "cannot be opened".
    std::filesystem::create_directories(file.parent_path() / "quad.json");
    EXPECT_FALSE(loadVehicleTuning(file.parent_path() / "quad.json", smx, error));
    EXPECT_NE(error.find("quad.json: (file): is a directory"), std::string::npos) << error;
}

TEST(Tuning, ContentFolderFromTheEnvironmentAndARefusedFileBuildsNoVehicle) {
    const auto dir = scratchDir();
    // Valid JSON of the right kind, so the load gets past the kind and stops at the first missing
    // field, color.
    std::ofstream(dir / "vehicles" / "smx.json") << "{\"kind\": \"SMX\"}";
    ::setenv("DIRTLINE_CONTENT", dir.c_str(), 1);
    EXPECT_EQ(contentDir(), dir);
    World world;
    log::Capture log;
    // The tuning is read while the vehicle is being made, so the variable stays set and the log
    // capture open across this line.
    Node* v = world.instantiate(vehicleTemplate("SMX"), vec3::zero, identityQuat());
    ::unsetenv("DIRTLINE_CONTENT");
    EXPECT_EQ(v, nullptr);
    EXPECT_TRUE(log.contains((dir / "vehicles" / "smx.json").string() + ": color: missing")) << log.text();
    // With the variable gone, contentDir must again give a folder that holds the vehicles.
    EXPECT_TRUE(std::filesystem::is_directory(contentDir() / "vehicles"));
    std::filesystem::remove_all(dir);
}

TEST(Tuning, AFileRewrittenInPlaceIsReadAfreshByTheNextBuild) {
    const std::string good = readSmx();
    const auto at = good.find("\"mass\": 82.6");
    ASSERT_NE(at, std::string::npos);
    std::string heavier = good;
    heavier.replace(at, std::string("\"mass\": 82.6").size(), "\"mass\": 120");
    struct Step {
        const std::string* text;
        // Zero is free to mark a refusal because a tuning's mass is at least 10.
        float mass;  // 0: refused
    };
    const std::string broken = "{\"kind\": \"SMX\"}";
    // The same text twice, then a changed one, a refused one and the first again: neither an
    // earlier good load nor a refusal may colour the next answer. The steps hold pointers, so the
    // three texts must outlive them.
    const Step steps[] = {{&good, 82.6f}, {&good, 82.6f}, {&heavier, 120}, {&broken, 0}, {&good, 82.6f}};
    const auto dir = scratchDir();
    ::setenv("DIRTLINE_CONTENT", dir.c_str(), 1);
    const VehicleKind& smx = *findVehicleKind("SMX");
    for (const Step& s : steps) {
        // Rewrites the same path and closes it before the load. The steps follow one another
        // within moments, so a reader that went by a coarse file time could return the mass of the
        // step before.
        std::ofstream(dir / "vehicles" / "smx.json", std::ios::trunc) << *s.text;
        std::string error;
        const auto t = loadVehicleTuningFor(smx, error);
        if (s.mass == 0) {
            EXPECT_FALSE(t);
            // After two good loads of this path, the broken text must give its own error and no
            // tuning left from before.
            EXPECT_NE(error.find("smx.json: color: missing"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(t) << error;
            EXPECT_EQ(t->mass, s.mass);
        }
    }
    ::unsetenv("DIRTLINE_CONTENT");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dl
