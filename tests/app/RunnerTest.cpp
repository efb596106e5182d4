// The shared command line and the headless runner's contract.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"

namespace dl::app {
namespace {

int run(std::vector<const char*> args, std::string& out, std::string& err) {
    args.insert(args.begin(), "dirtline-run");
    std::ostringstream o, e;
    const int rc = runnerMain(static_cast<int>(args.size()), args.data(), o, e);
    out = o.str();
    err = e.str();
    return rc;
}

TEST(CommandLine, SetValuesTakeTheirType) {
    struct Case {
        const char* text;
        ProfileValue value;
    } cases[] = {{"numbie=QUAD", std::string("QUAD")}, {"mapacode=5", 5},        {"rv=0.5", 0.5f},
                 {"numctrl=-1", -1},                    {"username=1e3", std::string("1e3")},
                 {"onlinemap=0.1", 0.1f},               {"numbie=PIT BIKE", std::string("PIT BIKE")},
                 {"username=", std::string()}};
    for (const Case& c : cases) {
        ProfileSetting s;
        std::string error;
        ASSERT_TRUE(parseSetting(c.text, s, error)) << c.text;
        EXPECT_EQ(s.value, c.value) << c.text;
    }
}

TEST(CommandLine, BadArgumentsExitTwoWithOneLineSayingWhich) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--frames", "5", "--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "5", "--set", "numbie"}, "malformed --set 'numbie'"},
        {{"--frames", "5", "--set", "=3"}, "malformed --set '=3'"},
        {{"--frames", "5", "--input", "0.5"}, "malformed --input '0.5'"},
        {{"--frames", "5", "--input", "x:press forward"}, "malformed --input 'x:press forward'"},
        {{"--frames", "5", "--input", "1:jump"}, "malformed --input '1:jump'"},
        {{"--frames", "5", "--input", "1:joystick 3"}, "joystick needs a value from -1 to 1"},
        {{"--frames", "5", "--input", "1:press"}, "press needs a button name"},
        {{"--frames", "5", "--seconds", "2"}, "exactly one of --frames N or --seconds S"},
        {{"--flat-ground"}, "exactly one of --frames N or --seconds S"},
        {{"--frames", "0"}, "--frames needs"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "5", "--dt", "-1"}, "--dt needs"},
        {{"--frames", "5", "--input", "0:press throttle"}, "unknown button 'throttle'"},
        {{"--frames", "5", "--scene", "Nowhere"}, "unknown scene 'Nowhere'"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(run(c.args, out, err), 2) << c.says;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(out.empty());
    }
}

TEST(Runner, PrintsEveryKFramesAndTheLastSameBytesEachRun) {
    const std::vector<const char*> args{"--set", "numbie=QUAD", "--flat-ground", "--seconds", "1.5",
                                        "--input", "0.2:press forward", "--input", "0.4:press uop",
                                        "--input", "0.5:release uop", "--every", "40", "--dump-profile"};
    std::string out1, err1, out2, err2;
    ASSERT_EQ(run(args, out1, err1), 0) << err1;
    ASSERT_EQ(run(args, out2, err2), 0) << err2;
    EXPECT_EQ(out1, out2);
    std::vector<std::string> lines;
    std::istringstream in(out1);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u);  // frames 40, 80, 90 and the profile
    EXPECT_EQ(lines[0].rfind("{\"frame\":40,\"t\":0.6667,\"kind\":\"QUAD\",\"pos\":[", 0), 0u) << lines[0];
    EXPECT_EQ(lines[2].rfind("{\"frame\":90,", 0), 0u) << lines[2];
    for (const char* field : {"\"euler\":[", "\"speed\":", "\"gear\":\"(1)\"", "\"currentGear\":", "\"gearRatio\":",
                              "\"speedometer\":\"", "\"steer\":", "\"lean\":", "\"drive\":", "\"rawDrive\":2.0000",
                              "\"airborne\":false"})
        EXPECT_NE(lines[0].find(field), std::string::npos) << field << " in " << lines[0];
    EXPECT_EQ(lines[3], "{\"profile\":{\"numbie\":\"QUAD\"}}");
}

TEST(Runner, ScriptedPressOfAClickButtonTapsIt) {
    // A menu or pause button acts on the click; the press alone must not leave it hanging.
    struct Case {
        std::vector<const char*> inputs;
    } cases[] = {{{"0:press Play"}}, {{"0:press Play", "0.1:release Play"}}};
    for (const Case& c : cases) {
        std::vector<const char*> args{"--scene", "Menu", "--frames", "10", "--every", "10"};
        for (const char* in : c.inputs) args.insert(args.end(), {"--input", in});
        std::string out, err;
        ASSERT_EQ(run(args, out, err), 0) << err;
        EXPECT_NE(out.find("\"pos\":["), std::string::npos) << c.inputs.size() << " inputs: " << out;
    }
}

// Crashed, then paused: the pause panel lies over the crash panel, so a scripted retry, like a
// finger, cannot reach it. Reloading there left a frozen ride with no panel.
TEST(Runner, AScriptedPressUnderThePausePanelDoesNothing) {
    const std::vector<const char*> args{"--flat-ground", "--frames", "300",        "--input", "0:press forward",
                                        "--input",       "2:press uop", "--input", "3:press pause",
                                        "--input",       "3:press retry", "--every", "300"};
    std::string out, err;
    ASSERT_EQ(run(args, out, err), 0) << err;
    EXPECT_EQ(out.rfind("{\"frame\":300,\"t\":3.0000,", 0), 0u) << "still paused: " << out;
    EXPECT_NE(out.find("\"crashes\":1,"), std::string::npos) << "not reloaded: " << out;
    EXPECT_EQ(out.find("\"pos\":[0.0000,0.0000,0.0000]"), std::string::npos) << "not back at the start: " << out;
}

// Before the first frame only the steering set of the stored mode is shown, so a press at time 0
// reaches it rather than the other set lying over it.
TEST(Runner, SteeringPressedAtTimeZeroSteers) {
    struct Case {
        const char* mode;
        const char* input;
    } cases[] = {{"numctrl=0", "0:press left"}, {"numctrl=1", "0:joystick -1"}};
    for (const Case& c : cases) {
        const std::vector<const char*> args{"--set", c.mode, "--flat-ground", "--frames", "60", "--input",
                                            "0:press forward", "--input", c.input, "--every", "60"};
        std::string out, err;
        ASSERT_EQ(run(args, out, err), 0) << err;
        EXPECT_NE(out.find("\"steer\":-1.0000"), std::string::npos) << c.input << ": " << out;
    }
}

TEST(Runner, HelpNamesEveryOption) {
    std::string out, err;
    EXPECT_EQ(run({"--help"}, out, err), 0);
    for (const char* o : {"--scene", "--profile", "--set", "--flat-ground", "--dt", "--frames", "--seconds", "--input",
                          "--every", "--dump-profile"})
        EXPECT_NE(out.find(o), std::string::npos) << o;
    const std::string game = usage("dirtline", kCommonOptions);
    EXPECT_EQ(game.find("--frames"), std::string::npos);
    Options o;
    std::string error;
    const char* argv[] = {"dirtline", "--frames", "3"};
    EXPECT_FALSE(parseCommandLine(3, argv, kCommonOptions, o, error));  // the game takes no runner options
}

}  // namespace
}  // namespace dl::app
