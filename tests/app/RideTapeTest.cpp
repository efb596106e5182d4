// The runner's recordings: a two-minute autopilot ride on map 6 recorded, ridden back within a
// centimetre at every recorded frame, verified frame for frame, and refused when cut short.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "Runner.h"
#include "RunnerCall.h"
#include "replay/Recording.h"

namespace dl::app {
namespace {

// Rides map 6 once under the autopilot, then checks replay, verification and refusal against that
// one ride. The suite set-up leaves the recording on disk and the printed trace in static members,
// and the fixture's tests only read them, so the long ride is simulated once. Tests that need an
// altered or shortened recording write their own copy under a suffixed name and remove it
// afterwards. The last test stands outside the fixture because it checks option combinations and
// needs no ride.
constexpr auto* run = runRunner;

std::vector<nlohmann::json> traceOf(const std::string& out) {
    std::vector<nlohmann::json> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(nlohmann::json::parse(l));
    return v;
}

class RideTape : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps two test processes running at the same time from
        // overwriting each other's recording.
        file_ = (std::filesystem::temp_directory_path() / ("dl-tape-" + std::to_string(getpid()) + ".rec")).string();
        std::string err;
        // Every third frame of 1/60 s is a 20 Hz recorded frame.
        ASSERT_EQ(run({"--set", "mapacode=6", "--autopilot", "--seconds", "120", "--every", "3", "--record",
                       file_.c_str()},
                      recorded_, err),
                  0)
            << err;
    }
    static void TearDownTestSuite() { std::filesystem::remove(file_); }
    static std::string file_, recorded_;
};
std::string RideTape::file_, RideTape::recorded_;

TEST_F(RideTape, ReplayRidesTheRecordedPositionsWithinACentimetre) {
    std::string out, err;
    ASSERT_EQ(run({"--replay", file_.c_str(), "--every", "3"}, out, err), 0) << err;
    const auto a = traceOf(recorded_), b = traceOf(out);
    // 120 s at 60 frames a second is 7200 frames, and printing every third leaves 2400 lines.
    ASSERT_EQ(a.size(), 2400u);
    ASSERT_EQ(b.size(), a.size());
    float moved = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The frame numbers must match first, otherwise the distance below would compare two
        // different moments.
        ASSERT_EQ(a[i]["frame"], b[i]["frame"]);
        float d2 = 0;
        for (int k = 0; k < 3; ++k) {
            const float d = a[i]["pos"][k].get<float>() - b[i]["pos"][k].get<float>();
            d2 += d * d;
        }
        ASSERT_LT(std::sqrt(d2), 0.01f) << "frame " << a[i]["frame"];
        // Adds up travel along the third axis only, which can't exceed the distance ridden, so
        // passing 500 shows real movement. The first line has no predecessor and is skipped.
        if (i) moved += std::abs(a[i]["pos"][2].get<float>() - a[i - 1]["pos"][2].get<float>());
    }
    EXPECT_GT(moved, 500.0f);  // it rode, not stood
}

TEST_F(RideTape, VerifyFindsNoDifferenceAndTheFileIsSmall) {
    std::string out, err;
    EXPECT_EQ(run({"--replay", file_.c_str(), "--verify"}, out, err), 0) << out << err;
    // The recording has one frame more than the trace has lines: 20 a second for 120 s, plus the
    // one at time 0.
    EXPECT_NE(out.find("2401 frames, no difference"), std::string::npos) << out;
    // 61440 bytes, which is 30 KiB for each of the two minutes.
    EXPECT_LE(std::filesystem::file_size(file_), 2 * 30 * 1024u);
    replay::Recording r;
    ASSERT_TRUE(replay::readRecording(file_, r, err)) << err;
    EXPECT_EQ(r.header.map, 6);
    EXPECT_EQ(r.header.kind, "SMX");
    EXPECT_FALSE(r.header.laps.empty());  // a lap of the circuit in two minutes
    EXPECT_FALSE(r.inputs.empty());       // the autopilot's presses
}

TEST_F(RideTape, VerifyNamesTheFirstFrameThatDiffers) {
    replay::Recording r;
    std::string out, err;
    ASSERT_TRUE(replay::readRecording(file_, r, err)) << err;
    // Index 1200 at 20 recorded frames a second is 1200 / 20 = 60 s, the time the message below
    // must name. A position unit is a millimetre, so 50 units make the 5 cm.
    r.frames[1200].pos[0] += 50;  // 5 cm aside at one minute
    const std::string moved = file_ + ".moved";
    ASSERT_TRUE(replay::writeRecording(moved, r, err)) << err;
    // Status 1 means the ride differs; a file that can't be read gives 2, as the test of the cut
    // file shows.
    EXPECT_EQ(run({"--replay", moved.c_str(), "--verify"}, out, err), 1);
    EXPECT_NE(out.find("frame 1200 (t=60.000 s) differs"), std::string::npos) << out;
    std::filesystem::remove(moved);
}

TEST_F(RideTape, ACutFileIsOneLineAndExitTwo) {
    const std::string cut = file_ + ".cut";
    {
        std::ifstream in(file_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The unnamed stream is destroyed at the end of this statement, so the half file is
        // flushed and closed before the runner opens it.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    // Plain replay and verification must both refuse the file, with the same message and before
    // printing a line to stdout.
    for (const bool verify : {false, true}) {
        std::string out, err;
        std::vector<const char*> args = {"--replay", cut.c_str()};
        if (verify) args.push_back("--verify");
        EXPECT_EQ(run(args, out, err), 2);
        EXPECT_EQ(err, "dirtline-run: " + cut + ": truncated: the compressed frames end early\n");
        EXPECT_EQ(out, "");
    }
    std::filesystem::remove(cut);
}

TEST(RideTapeOptions, AreCheckedTogether) {
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--verify", "--frames", "3"}, "--verify goes with --replay FILE"},
        {{"--record", "a", "--replay", "b"}, "give one of --record FILE or --replay FILE"},
        {{"--replay", "b", "--frames", "3", "--seconds", "1"}, "give at most one of --frames N or --seconds S"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(run(c.args, out, err), 2);
        // The whole of stderr is compared, so a second message or a usage text after the error
        // would fail here.
        EXPECT_EQ(err, std::string("dirtline-run: ") + c.error + "\n");
    }
}

}  // namespace
}  // namespace dl::app
