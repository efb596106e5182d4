// content/stunts.json: the shipped file keeps the score's stated rules; a bad one is refused with
// its file, field and reason, and the ride then goes on without a score.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "content/common/ContentPaths.h"
#include "content/vehicle/RideViews.h"
#include "content/vehicle/ScoreViews.h"
#include "content/vehicle/StuntValuesFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "support/FileEdits.h"
#include "vehicle/StuntScore.h"

namespace dl {
namespace {

// Loads the stunt score's values and pins both outcomes: the shipped file gives fixed landing and
// chain numbers and points above zero, while damaged copies give an error that names file, field
// and reason. The refusals share one scratch file, rewritten for the edits in turn. That file then
// serves as the content folder's stunts.json for a ride, so the ride check depends on which edit
// came last.
TEST(StuntValues, TheShippedFileKeepsTheStatedRules) {
    std::string error;
    const auto v = loadStuntValues(error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->landingNoseDegrees, 20);
    EXPECT_EQ(v->landingSettleSeconds, 1);
    EXPECT_EQ(v->chainSeconds, 2);
    EXPECT_GT(v->comboStep, 0);
    for (int p : v->posePointsPerSecond) EXPECT_GT(p, 0);
    EXPECT_GT(v->wheeliePointsPerMetre, 0);
    EXPECT_GT(v->airPointsPerTenth, 0);
    EXPECT_GT(v->landingPoints, 0);
}

TEST(StuntValues, BadFilesAreRefusedNamingFileFieldAndReason) {
    // Each case holds the text to find, its replacement and the message expected. The text to find
    // must match the shipped file to the letter, spaces included. The brace case stays last: the
    // ride check below expects its (file) error.
    const std::vector<test::FileEdit> cases = {
        {"\"step\": 0.5", "\"step\": 50", "combo.step: must be between 0 and 10, is 50"},
        {"\"pointsPerTenth\": 20", "\"pointsPerTenth\": 2.5", "air.pointsPerTenth: must be a whole number"},
        {"\"points\": 150", "\"points\": \"lots\"", "landing.points: must be a number"},
        {"\"SUPERMAN\"", "\"SUPERMANN\"", "poses.pointsPerSecond.SUPERMANN: unknown field"},
        {", \"CAN CAN\": 80", "", "poses.pointsPerSecond.CAN CAN: missing"},
        {"\"landing\"", "\"landed\"", "(file).landed: unknown field"},
        {"\"popupSeconds\": 1.5", "\"popupSeconds\": 0", "popupSeconds: must be between 0.1 and 10"},
        {"{ \"pointsPerMetre\": 10, \"leastSeconds\": 0.6 }", "[]", "wheelie: must be an object"},
        {"{", "[", "(file)"},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("dl-stunts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "stunts.json";
    // loadStuntValues also has a form without a path; the lambda settles on the one that takes the
    // file.
    const auto load = [](const std::filesystem::path& f, std::string& error) { return loadStuntValues(f, error); };
    test::expectEditsRefused(test::readText(contentPath("stunts.json")), file, cases, load);

    // The ride built on such a file has no score, and the log says why.
    ::setenv("DIRTLINE_CONTENT", dir.c_str(), 1);
    World world;
    Node* root = world.createRoot("Vehicle");
    RideViews views;
    log::Capture log;
    // Reads stunts.json through the content folder, so the variable must be set and the log
    // capture open before this call.
    addScoreViews(views, *root);
    ::unsetenv("DIRTLINE_CONTENT");
    EXPECT_EQ(root->getComponent<StuntScore>(), nullptr);
    EXPECT_TRUE(log.contains(file.string() + ": (file)")) << log.text();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dl
