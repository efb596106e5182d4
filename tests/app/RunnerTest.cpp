// The shared command line and the headless runner's contract.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "CommandLine.h"
#include "Json.h"
#include "Runner.h"
#include "RunnerCall.h"
#include "SceneDump.h"
#include "Session.h"
#include "Trace.h"
#include "content/GameSetup.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Text.h"
#include "platform/ui/widgets/Toggle.h"
#include "support/ScoredRide.h"

namespace dl::app {
namespace {

// Checks the option parser, the JSON output and the headless runner, largely by calling the runner
// in this process and reading back its status, stdout and stderr. Stdout carries one JSON object
// per traced frame, then the scene dump and the profile when they are asked for, and the helpers
// here split, parse or search those lines. Tests of what outlasts a run point several runs at one
// profile in a fresh temporary directory. Others build a World or parse options directly to reach
// state that the printed lines don't show.
constexpr auto* run = runRunner;

// A newline at the very end adds no empty entry, so the size of the result is the number of lines
// printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// The first traced frame whose raw drive is not 0; 0 when none.
long firstDrivenFrame(const std::string& out) {
    // Works on the text alone: a line counts when it has the rawDrive key and its value isn't
    // printed as 0.0000, so profile lines and frames without a vehicle are passed over. The frame
    // number is the first value in a line, which is why the digits after the first colon are read.
    for (const std::string& l : lines(out))
        if (l.find("\"rawDrive\":0.0000") == std::string::npos && l.find("\"rawDrive\":") != std::string::npos)
            return std::stol(l.substr(l.find(':') + 1));
    return 0;
}

TEST(CommandLine, SetValuesTakeTheirType) {
    // A key the game uses keeps its registered type; any other is guessed from the text.
    struct Case {
        const char* text;
        ProfileValue value;
    } cases[] = {{"numbie=QUAD", std::string("QUAD")},
                 {"mapacode=5", 5},
                 {"rv=0.5", 0.5f},
                 {"rv=1", 1.0f},
                 {"musicVolume=0", 0.0f},
                 {"numbie=5", std::string("5")},
                 {"numctrl=-1", -1},
                 {"username=1e3", std::string("1e3")},
                 {"onlinemap=0.1", std::string("0.1")},
                 {"numbie=PIT BIKE", std::string("PIT BIKE")},
                 {"username=", std::string()},
                 {"x=2", 2},
                 {"x=1.5", 1.5f},
                 {"x=1e3", std::string("1e3")},
                 {"x=99999999999", std::string("99999999999")},
                 {"best4.PIT BIKE=1200", 1200}};
    // Text that looks alike can end as different types. For instance, 5 is a whole number for
    // mapacode but stays text for numbie, and 1 becomes 1.0 for rv. For the unregistered key x,
    // 1e3 stays text, as does 99999999999, which is beyond a 32-bit whole number.
    for (const Case& c : cases) {
        ProfileSetting s;
        std::string error;
        ASSERT_TRUE(parseSetting(c.text, s, error)) << c.text << ": " << error;
        EXPECT_EQ(s.value, c.value) << c.text;
    }
}

TEST(CommandLine, BadArgumentsExitTwoWithOneLineSayingWhich) {
    struct Case {
        std::vector<const char*> args;
        // A part of the expected message, not the whole, so a case can name the option and the
        // limit without repeating the full wording.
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
        {{"--frames", "5", "--input", "0:press throttle"}, "unknown button 'throttle' in scene 'Game'"},
        {{"--frames", "5", "--scene", "Menu", "--input", "0:joystick 0.5"}, "no vehicle joystick in scene 'Menu'"},
        {{"--frames", "5", "--input", "0:release nothing"}, "unknown button 'nothing' in scene 'Game'"},
        {{"--frames", "5", "--scene", "Nowhere"}, "unknown scene 'Nowhere'"},
        {{"--frames", "5", "--server", "nowhere"}, "malformed --server: rooms.server: must be host:port"},
        {{"--frames", "5", "--server", "h:0"}, "malformed --server: rooms.server: must be host:port"},
        {{"--frames", "5", "--until-players", "0"}, "--until-players needs a whole number of players from 1 to 255"},
        {{"--frames", "5", "--until-players", "256"}, "--until-players needs"},
        {{"--frames", "5", "--copies", "49"}, "--copies needs a whole number from 0 to 48, got '49'"},
        {{"--frames", "5", "--copies", "-1"}, "--copies needs a whole number from 0 to 48"},
        // Nonsense that used to run quietly.
        {{"--seconds", "1e19"}, "--seconds '1e19' is more than 1000000 frames"},
        {{"--seconds", "20000", "--dt", "0.01"}, "--seconds '20000' is more than 1000000 frames"},
        {{"--frames", "1000001"}, "--frames needs a whole number of frames from 1 to 1000000"},
        {{"--frames", "5", "--dt", "1e-50"}, "--dt needs seconds from 0.000001 to 0.3333"},
        {{"--frames", "5", "--dt", "1"}, "--dt needs seconds from 0.000001 to 0.3333"},
        {{"--frames", "5", "--dt", "0.34"}, "--dt needs seconds from 0.000001 to 0.3333"},
        {{"--frames", "5", "--set", "x=1.e40"}, "'1.e40' is beyond the range of a float"},
        {{"--frames", "5", "--set", "x=1.e-50"}, "'1.e-50' is beyond the range of a float"},
        {{"--frames", "5", "--set", "rv=1e39"}, "'1e39' is beyond the range of a float"},
        {{"--frames", "5", "--set", "rv=inf"}, "rv holds a finite number"},
        {{"--frames", "5", "--set", "rv=red"}, "rv holds a finite number"},
        {{"--frames", "5", "--set", "mapacode=5.5"}, "mapacode holds a whole number"},
        {{"--frames", "5", "--set", "mapacode=3000000000"}, "mapacode holds a whole number"},
        {{"--frames", "5", "--input", "0:select dropdownbie"}, "select needs a dropdown name and an option index"},
        {{"--frames", "5", "--input", "0:select dropdownbie -1"}, "select needs a dropdown name and an option index"},
        {{"--frames", "5", "--input", "0:slide rslider nan"}, "slide needs a slider name and a finite value"},
        {{"--frames", "5", "--input", "0:toggle"}, "toggle needs a toggle name"},
        {{"--frames", "5", "--input", "0:type"}, "type needs an input field name"},
        {{"--frames", "5", "--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--frames", "5", "--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--frames", "5", "--setting", "ads.appKey=Secret123"}, "malformed --setting: ads.appKey: must be 9"},
        {{"--frames", "5", "--setting", "ads.colour=red"}, "malformed --setting: ads.colour: is not a setting"},
        {{"--frames", "5", "--setting", "ads.failLoads"}, "malformed --setting: expected NAME=VALUE"},
        {{"--frames", "5", "--input", "0:key"}, "key needs a key as the help overlay names it"},
        {{"--frames", "5", "--input", "0:keydown F11"}, "keydown needs a key as the help overlay names it"},
        {{"--frames", "5", "--input", "0:pad RT"}, "pad needs a pad button as the help overlay names it"},
        {{"--frames", "5", "--input", "0:pads -1"}, "pads needs how many game controllers are connected"},
    };
    // Several cases sit just past a limit. 20000 s at 0.01 s a frame would be 2000000 frames,
    // twice the most allowed. 1e39 and 1e-50 are ordinary doubles, but the largest float is about
    // 3.4e38 and the smallest above 0 about 1.4e-45, so the range has to be checked for floats.
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(run(c.args, out, err), 2) << c.says;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Exactly one newline means one complete line: no usage text after it and no second error.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Nothing may be printed before the refusal, so a script never sees a partial trace from a
        // bad command line.
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(err.find("Secret123"), std::string::npos) << "a key is never repeated";
    }
}

TEST(Runner, PrintsEveryKFramesAndTheLastSameBytesEachRun) {
    // 1.5 s at 60 frames a second is 90 frames. With a line every 40 that gives frames 40 and 80,
    // and the last frame is printed although 90 is no multiple of 40.
    const std::vector<const char*> args{
        "--set",   "numbie=QUAD",   "--flat-ground", "--seconds",       "1.5",     "--input", "0.2:press forward",
        "--input", "0.4:press uop", "--input",       "0.5:release uop", "--every", "40",      "--dump-profile"};
    std::string out1, err1, out2, err2;
    ASSERT_EQ(run(args, out1, err1), 0) << err1;
    ASSERT_EQ(run(args, out2, err2), 0) << err2;
    // Comparing whole outputs catches anything that varies between runs, such as the time of day
    // or an unseeded random number, in whichever field it appears.
    EXPECT_EQ(out1, out2);
    std::vector<std::string> lines;
    std::istringstream in(out1);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u);  // frames 40, 80, 90 and the profile
    // rfind with position 0 can match only at the start, so this is a test of the prefix. Frame 40
    // ends at 40 / 60 = 0.6667 s.
    EXPECT_EQ(lines[0].rfind("{\"frame\":40,\"t\":0.6667,\"kind\":\"QUAD\",\"pos\":[", 0), 0u) << lines[0];
    EXPECT_EQ(lines[2].rfind("{\"frame\":90,", 0), 0u) << lines[2];
    // The fragments fix more than the names. The stunt fields must follow one another in this
    // order, and the brace after the seed makes it the last key of the line.
    for (const char* field :
         {"\"euler\":[", "\"speed\":", "\"gear\":\"(1)\"", "\"currentGear\":", "\"gearRatio\":", "\"speedometer\":\"",
          "\"steer\":", "\"lean\":", "\"drive\":", "\"rawDrive\":2.0000", "\"airborne\":false",
          "\"trick\":0,\"score\":0,\"combo\":1.0000,\"lastMove\":\"\",", "\"seed\":12345}"})
        EXPECT_NE(lines[0].find(field), std::string::npos) << field << " in " << lines[0];
    // The ride's settings store the full volume when none is kept.
    EXPECT_EQ(lines[3], "{\"profile\":{\"musicVolume\":1.0,\"numbie\":\"QUAD\"}}");
}

TEST(Runner, ScriptedPressOfAClickButtonTapsIt) {
    // A menu or pause button acts on the click; the press alone must not leave it hanging.
    struct Case {
        std::vector<const char*> inputs;
    } cases[] = {{{"0:press Play"}}, {{"0:press Play", "0.1:release Play"}}};
    for (const Case& c : cases) {
        // Only frame 10 is printed. It starts at 9 / 60 = 0.15 s, after both the press at 0 and
        // the release at 0.1 s, and a position in its line shows that Play has loaded the ride.
        std::vector<const char*> args{"--scene", "Menu", "--set", "mapacode=5", "--frames", "10", "--every", "10"};
        for (const char* in : c.inputs) args.insert(args.end(), {"--input", in});
        std::string out, err;
        ASSERT_EQ(run(args, out, err), 0) << err;
        EXPECT_NE(out.find("\"pos\":["), std::string::npos) << c.inputs.size() << " inputs: " << out;
    }
}

// Crashed, then paused: the pause panel lies over the crash panel, so a scripted retry, like a
// finger, cannot reach it. Reloading there left a frozen ride with no panel.
TEST(Runner, AScriptedPressUnderThePausePanelDoesNothing) {
    // Pause and retry carry the same time and act in the order given, so the pause panel is
    // already up when the retry is tried.
    const std::vector<const char*> args{
        "--flat-ground", "--frames",        "300",     "--input",         "0:press forward", "--input", "0.5:press uop",
        "--input",       "3.5:press pause", "--input", "3.5:press retry", "--every",         "300"};
    std::string out, err;
    ASSERT_EQ(run(args, out, err), 0) << err;
    // 300 frames of 1/60 s would reach 5 s if time ran. The clock standing at 3.5000 shows that
    // the pause took hold there and was never lifted.
    EXPECT_EQ(out.rfind("{\"frame\":300,\"t\":3.5000,", 0), 0u) << "still paused: " << out;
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
        // The steering input is never released and only frame 60 is printed, so full left must
        // still be held a second after the press, whether it came from the button or from the
        // joystick.
        const std::vector<const char*> args{"--set",           c.mode,    "--flat-ground", "--frames", "60", "--input",
                                            "0:press forward", "--input", c.input,         "--every",  "60"};
        std::string out, err;
        ASSERT_EQ(run(args, out, err), 0) << err;
        EXPECT_NE(out.find("\"steer\":-1.0000"), std::string::npos) << c.input << ": " << out;
    }
}

TEST(Runner, HelpNamesEveryOption) {
    std::string out, err;
    EXPECT_EQ(run({"--help"}, out, err), 0);
    for (const char* o : {"--scene", "--profile", "--set", "--setting", "--flat-ground", "--seed", "--dump-scene",
                          "--dt", "--frames", "--seconds", "--input", "--every", "--dump-profile", "--autopilot"})
        EXPECT_NE(out.find(o), std::string::npos) << o;
    for (const char* action : {"'key KEY'", "'keydown KEY'", "'keyup KEY'", "'pad BUTTON'", "'paddown BUTTON'",
                               "'padup BUTTON'", "'pads N'"})
        EXPECT_NE(out.find(action), std::string::npos) << action;
    // The usage text is built from the set of options passed in, so the game's help must list the
    // shared ones and leave out those of the runner.
    const std::string game = usage("dirtline", kCommonOptions);
    EXPECT_EQ(game.find("--frames"), std::string::npos);
    for (const char* o : {"--seed", "--dump-scene", "--autopilot"}) EXPECT_NE(game.find(o), std::string::npos) << o;
    Options o;
    std::string error;
    const char* argv[] = {"dirtline", "--frames", "3"};
    EXPECT_FALSE(parseCommandLine(3, argv, kCommonOptions, o, error));  // the game takes no runner options
}

TEST(Runner, AnInputActsInTheFrameThatStartsNearestItsTime) {
    // Frame N starts at (N - 1) dt; float sums of dt fall just short of the exact times.
    struct Case {
        // The time divided by dt is rounded to the nearest whole number of frames and one is
        // added. 0.205 / 0.02 = 10.25 gives frame 11, and 0.215 / 0.02 = 10.75 gives frame 12.
        // Rounding down instead would put the second one in frame 11 as well.
        const char* dt;
        const char* input;
        long frame;
    } cases[] = {{"0.02", "0.2:press forward", 11},         {"0.02", "0.205:press forward", 11},
                 {"0.02", "0.215:press forward", 12},       {"0.02", "0:press forward", 1},
                 {"0.0166666667", "0.5:press forward", 31}, {"0.1", "1:press forward", 11}};
    for (const Case& c : cases) {
        std::string out, err;
        // Without --every each frame has its own line, so the first driven line names the exact
        // frame in which the press acted.
        ASSERT_EQ(run({"--flat-ground", "--dt", c.dt, "--frames", "40", "--input", c.input}, out, err), 0) << err;
        EXPECT_EQ(firstDrivenFrame(out), c.frame) << "--dt " << c.dt << " --input " << c.input;
    }
}

TEST(CommandLine, AUBeforeTheTimeTimesTheInputOnTheUnscaledClock) {
    struct Case {
        // The prefix is one lower-case u directly before a time that is not negative. A doubled,
        // capital or trailing u is refused, and so is a u with no number behind it.
        const char* text;
        bool ok;
        bool unscaled;
        double time;
    } cases[] = {{"12.5:press adclose", true, false, 12.5}, {"u12.5:press adclose", true, true, 12.5},
                 {"u0:toggle toogle", true, true, 0},       {"u3:select dropdownqua 1", true, true, 3},
                 {"u:press adclose", false, false, 0},      {"uu1:press adclose", false, false, 0},
                 {"u-1:press adclose", false, false, 0},    {"U1:press adclose", false, false, 0},
                 {"1u:press adclose", false, false, 0},     {"u1:jump", false, false, 0}};
    for (const Case& c : cases) {
        ScriptedInput in;
        std::string error;
        EXPECT_EQ(parseInput(c.text, in, error), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            // The message must quote the argument as it was typed, prefix included, so that the
            // user can find it among several --input options.
            EXPECT_EQ(error.rfind(std::string("malformed --input '") + c.text + "'", 0), 0u) << error;
            continue;
        }
        EXPECT_EQ(in.unscaled, c.unscaled) << c.text;
        EXPECT_EQ(in.time, c.time) << c.text;
    }
}

// The whole path from the watch-video button: the house ad holds scaled time at 0 while it
// shows, so only an input on the unscaled clock can close it; the wheel then turns on scaled
// time and stops on the slice the seed chose, paying a ticket for slices 1, 4 and 7 only.
TEST(Runner, AnUnscaledInputClosesTheAdAndTheSeededWheelPaysOnlyItsWinningSlices) {
    bool sawWin = false, sawLoss = false;
    // One of the two seeds must win and the other lose, but the test doesn't say which. A change
    // in how random numbers are drawn can make both land on the same side; the last expectation
    // reports that, and another pair of seeds is then needed.
    for (const char* seed : {"1", "11"}) {
        SCOPED_TRACE(seed);
        std::string out, err;
        // The first three inputs run on scaled time, which still moves then. The third brings up
        // the ad, which stops that clock, so a close given at plain 8 s would never fall due.
        ASSERT_EQ(
            run({"--scene", "Menu", "--seed", seed, "--input", "0:press shop", "--input", "0.1:press spin", "--input",
                 "0.2:press botonanun", "--input", "u8:press adclose", "--frames", "900", "--dump-profile"},
                out, err),
            0)
            << err;
        const std::vector<std::string> all = lines(out);
        // One line for each of the 900 frames, and the profile after them. Only the frames are
        // parsed into the list below.
        ASSERT_EQ(all.size(), 901u);
        std::vector<DataValue> frames(900);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::string error;
            ASSERT_TRUE(parseData(all[i], frames[i], error)) << error;
        }
        const auto field = [&](long frame, const char* key) -> const DataValue& {
            // Frames are counted from 1 and the list from 0.
            const DataValue* v = frames[std::size_t(frame - 1)].find(key);
            // A missing key fails the expectation but still yields a reference to an empty value
            // that outlives the call, so the test goes on instead of following a null pointer.
            static const DataValue none;
            EXPECT_TRUE(v) << key << " in frame " << frame;
            return v ? *v : none;
        };
        const auto wheel = [&](long frame, const char* key) -> const DataValue& {
            const DataValue* v = field(frame, "wheel").find(key);
            static const DataValue none;
            EXPECT_TRUE(v) << key << " of the wheel in frame " << frame;
            return v ? *v : none;
        };
        // u8 acts in frame 481, the first to start at 8 s; until then the ad holds scaled time.
        // Its countdown runs a second a second, down to 0 once it may be closed.
        EXPECT_EQ(field(480, "timeScale").number, 0);
        ASSERT_TRUE(field(120, "ad").isObject() && field(180, "ad").isObject());
        // The two frames are 60 apart, which is one second of real time. The countdown must drop
        // by 1 between them although the time scale is 0.
        EXPECT_NEAR(field(120, "ad").find("secondsLeft")->number - field(180, "ad").find("secondsLeft")->number, 1,
                    1e-3);
        EXPECT_TRUE(field(480, "ad").isObject());
        EXPECT_TRUE(field(480, "ad").find("closable")->boolean);
        EXPECT_EQ(field(480, "ad").find("secondsLeft")->number, 0);
        EXPECT_EQ(field(481, "ad").type, DataValue::Type::Null);
        EXPECT_EQ(field(481, "timeScale").number, 1);
        // Frame 481 already adds to the clock, so the input acts before that frame advances time.
        EXPECT_GT(field(481, "t").number, field(480, "t").number) << "scaled time runs again";
        EXPECT_EQ(wheel(480, "angle").number, 0) << "no turn while the ad is up";
        // The wheel must be turning within 20 frames of the ad closing. Without this check a wheel
        // that never started would look the same as one that had stopped by frame 900.
        EXPECT_NE(wheel(500, "state").string, "idle");
        ASSERT_EQ(wheel(900, "state").string, "idle");
        const int slice = int(wheel(900, "slice").number);
        const bool wins = slice == 1 || slice == 4 || slice == 7;
        (wins ? sawWin : sawLoss) = true;
        EXPECT_EQ(field(900, "numgem").number, wins ? 1 : 0) << "slice " << slice;
        // A fresh profile keeps full volume from the menu's first frame.
        EXPECT_EQ(all.back(),
                  wins ? "{\"profile\":{\"musicVolume\":1.0,\"numgem\":1}}" : "{\"profile\":{\"musicVolume\":1.0}}")
            << "slice " << slice;
        // The ticket comes when the wheel stops, not before.
        for (long f = 481; f <= 900; ++f) {
            if (wheel(f, "state").string != "idle") {
                // While the wheel is not idle the count must be 0, so a ticket paid as soon as the
                // slice is chosen would fail here even though the total at the end were right.
                EXPECT_EQ(field(f, "numgem").number, 0) << "frame " << f;
            }
        }
    }
    EXPECT_TRUE(sawWin && sawLoss) << "the seeds no longer show both a winning and a losing slice";
}

TEST(Runner, InputNamesAreLookedUpInTheSceneTheyActIn) {
    // Play at 0 loads the ride (of the stored map) at the end of that frame; the throttle exists only there.
    std::string out, err;
    ASSERT_EQ(run({"--scene", "Menu", "--set", "mapacode=5", "--frames", "40", "--input", "0:press Play", "--input",
                   "0.3:press forward"},
                  out, err),
              0)
        << err;
    // 0.3 s is 18 frames of 1/60 s, so the press acts in frame 19, long after the ride has
    // replaced the menu.
    EXPECT_EQ(firstDrivenFrame(out), 19);
    EXPECT_TRUE(err.empty()) << err;

    // The name can be judged only once the scene it acts in is loaded, so this mistake ends a run
    // already under way, still with status 2. The message gives the time and the scene because the
    // command line alone doesn't show where the input landed.
    ASSERT_EQ(run({"--scene", "Menu", "--set", "mapacode=5", "--frames", "40", "--input", "0:press Play", "--input",
                   "0.3:press throttle"},
                  out, err),
              2);
    EXPECT_EQ(err,
              "dirtline-run: --input '0.3:press throttle' at 0.3000 s: unknown button 'throttle' in scene 'Game'\n");
}

TEST(Runner, AWidgetInputTheSceneCannotTakeEndsTheRunWithOneLine) {
    // The first case names nothing in the scene, while the others name something that exists but
    // is of another kind, and the two mistakes have different messages. The case at 0.1 s also
    // fixes the start of the line, with the input as typed and its time.
    struct Case {
        const char* input;
        const char* says;
    } cases[] = {
        {"0:select dropdownbiee 0", "unknown dropdown 'dropdownbiee' in scene 'Menu'"},
        {"0:select Play 0", "'Play' in scene 'Menu' is not a dropdown"},
        {"0:slide Quit 0.5", "'Quit' in scene 'Menu' is not a slider"},
        {"0:toggle Title", "'Title' in scene 'Menu' is not a toggle"},
        {"0.1:type Play Ana", "--input '0.1:type Play Ana' at 0.1000 s: 'Play' in scene 'Menu' is not an input field"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(run({"--scene", "Menu", "--frames", "10", "--input", c.input}, out, err), 2) << c.input;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(Runner, SeedsTheWorldsRandomSourceAndTracesTheSeed) {
    struct Case {
        std::vector<const char*> args;
        unsigned seed;
    } cases[] = {{{}, Random::kDefaultSeed}, {{"--seed", "7"}, 7}, {{"--seed", "4294967295"}, 4294967295u}};
    for (const Case& c : cases) {
        // One frame is enough, as the seed is part of each traced line and doesn't depend on a
        // vehicle having been built.
        std::vector<const char*> args{"--frames", "1", "--set", "numbie=NONE"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out, err;
        ASSERT_EQ(run(args, out, err), 0) << err;
        EXPECT_NE(out.find(",\"seed\":" + std::to_string(c.seed) + "}"), std::string::npos) << out;

        Options o;
        std::string error;
        std::vector<const char*> argv{"dirtline"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ASSERT_TRUE(parseCommandLine(int(argv.size()), argv.data(), kCommonOptions, o, error)) << error;
        World world;
        // The source first gets a different seed, so applying the options has to change it.
        // Without this step the case with no --seed could pass merely because a new world starts
        // from the default. For 4294967295 the sum wraps to 0, which is well defined for unsigned
        // numbers and still different.
        world.random().seed(c.seed + 1);
        applyOptions(world, o);
        Random same(c.seed);
        // Drawing several values from a source with the same seed compares the sequence, not just
        // one number.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(world.random().value(), same.value()) << c.seed;
    }
}

TEST(Json, FloatsReadAsFloatsAndNothingPrintsInvalidJson) {
    struct Case {
        float value;
        const char* text;
    } floats[] = {{1.0f, "1.0"},      {0.5f, "0.5"},         {-3.0f, "-3.0"},    {0.0f, "0.0"},
                  {1e10f, "1.0e+10"}, {0.1f, "0.100000001"}, {INFINITY, "null"}, {NAN, "null"}};
    // A whole float keeps its .0 so that a reader can tell it from an integer. 0.1f needs nine
    // significant digits to read back as the same float, hence 0.100000001. Infinity and NaN have
    // no form in JSON and become null.
    for (const Case& c : floats) {
        std::string o;
        json::floatValue(o, c.value);
        EXPECT_EQ(o, c.text) << c.value;
    }
    struct Text {
        std::string in, out;
    } texts[] = {{"a\"b\\c", "\"a\\\"b\\\\c\""},
                 {"tab\tx", "\"tab\\u0009x\""},
                 {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
                 {"bad\xff\xc3", "\"bad\\ufffd\\ufffd\""},
                 {"\xe2\x82", "\"\\ufffd\\ufffd\""}};
    // Valid UTF-8 passes through unchanged, while control characters are escaped. Each byte that
    // belongs to no complete character is replaced on its own, so the first two bytes of a
    // three-byte character give two replacement marks, not one.
    for (const Text& t : texts) {
        std::string o;
        json::str(o, t.in);
        EXPECT_EQ(o, t.out);
    }
    std::string o;
    json::num(o, NAN);
    EXPECT_EQ(o, "null");
}

TEST(Runner, DumpProfilePrintsRegisteredFloatsAsFloats) {
    std::string out, err;
    ASSERT_EQ(run({"--frames", "1", "--set", "rv=1", "--set", "musicVolume=0", "--set", "mapacode=5", "--dump-profile"},
                  out, err),
              0)
        << err;
    const std::string last = lines(out).back();
    // The brace and the commas after the values are part of the check: without them 1.0 would also
    // match the start of a longer number such as 1.05.
    EXPECT_NE(last.find("\"rv\":1.0}"), std::string::npos) << last;
    // A volume of 0 is a stored choice and must not be mistaken for a missing one, which a ride
    // fills in with 1.0.
    EXPECT_NE(last.find("\"musicVolume\":0.0,"), std::string::npos) << last;
    EXPECT_NE(last.find("\"mapacode\":5,"), std::string::npos) << last;
}

// A member of a parsed object, failing the test when absent.
const DataValue& member(const DataValue& v, const char* key) {
    // Static, so the reference returned for an absent key stays valid after the call.
    static const DataValue none;
    const DataValue* m = v.find(key);
    EXPECT_TRUE(m) << key;
    return m ? *m : none;
}

TEST(SceneDump, ShowsEveryNodeWithWhatThePlayerSeesAndAlwaysParses) {
    World world;
    Node* hud = world.createRoot("Hud");
    auto* title = hud->createChild("Title")->addComponent<Text>();
    // Markup, quotes, a line break and a byte that is not valid UTF-8, each of which could break
    // the JSON line if written out raw.
    title->text = "<b>\"Best\"</b>\n\xff";
    auto* pick = hud->createChild("dropdownbie")->addComponent<Dropdown>();
    pick->options = {"SMX", "QUAD"};
    pick->setValueWithoutNotify(1);
    hud->createChild("slider")->addComponent<Slider>()->setValueWithoutNotify(0.25f);
    auto* tick = hud->createChild("bttick")->addComponent<Toggle>();
    tick->isOn = true;
    tick->label = "FPS";
    Node* hidden = hud->createChild("Hidden");
    hidden->createChild("Inner");
    // Only the parent is switched off; its child is left as created, so the child's entry shows
    // whether the dump takes the parents into account.
    hidden->setActive(false);
    auto* body = world.createRoot("Bike")->addComponent<MeshRenderer>();
    // The second slot is empty on purpose. It must appear as null and not be dropped, or the
    // materials after such a gap would move to the wrong index.
    body->sharedMaterials = {std::make_shared<Material>("paint", Vec4(1, 0.5f, 0, 1)), nullptr};
    body->setEnabled(false);
    world.createRoot("Play")->addComponent<Button>()->label = "PLAY";

    DataValue scene;
    std::string error;
    ASSERT_TRUE(parseData(sceneLine(world), scene, error)) << error << "\n" << sceneLine(world);
    const DataValue& nodes = member(member(scene, "scene"), "nodes");
    std::vector<std::string> paths;
    for (const DataValue& n : nodes.items) paths.push_back(member(n, "path").string);
    // The order is part of the contract: roots as they were created, and each parent followed by
    // its children before the next sibling. The checks below rely on it, since they find nodes by
    // index.
    EXPECT_EQ(paths, (std::vector<std::string>{"Hud", "Hud/Title", "Hud/dropdownbie", "Hud/slider", "Hud/bttick",
                                               "Hud/Hidden", "Hud/Hidden/Inner", "Bike", "Play"}));
    const auto first = [&](std::size_t i) -> const DataValue& {
        // Looks only at the first component of a node. The at call throws when there is none,
        // which ends the test with a failure instead of reading past the list.
        return member(nodes.items[i], "components").items.at(0);
    };
    EXPECT_EQ(member(first(1), "type").string, "Text");
    // The three bytes at the end are the UTF-8 form of the replacement character U+FFFD, which
    // stands in for the invalid byte.
    EXPECT_EQ(member(first(1), "text").string, "<b>\"Best\"</b>\n\xef\xbf\xbd");
    EXPECT_EQ(member(first(2), "options").items.at(1).string, "QUAD");
    EXPECT_EQ(member(first(2), "value").number, 1);
    // 0.25 is exact in binary, as is the colour 0.5 below, so plain equality holds after the trip
    // through text.
    EXPECT_EQ(member(first(3), "value").number, 0.25);
    EXPECT_TRUE(member(first(4), "value").boolean);
    EXPECT_EQ(member(first(4), "text").string, "FPS");
    // Node 6 is the child of the hidden node. It was never switched off itself, yet it must be
    // reported as inactive because the player can't see it.
    EXPECT_FALSE(member(nodes.items[6], "active").boolean);
    EXPECT_TRUE(member(nodes.items[0], "active").boolean);
    const DataValue& bike = first(7);
    EXPECT_EQ(member(bike, "type").string, "MeshRenderer");
    // A disabled component is still listed, only marked, so the dump can explain why something is
    // not drawn.
    EXPECT_FALSE(member(bike, "enabled").boolean);
    const DataValue& paint = member(bike, "materials").items.at(0);
    EXPECT_EQ(member(paint, "name").string, "paint");
    EXPECT_EQ(member(paint, "color").items.at(1).number, 0.5);
    EXPECT_EQ(member(bike, "materials").items.at(1).type, DataValue::Type::Null);
    EXPECT_EQ(member(first(8), "text").string, "PLAY");
}

TEST(Runner, DumpSceneIsTheRideAsTheLastLineBeforeTheProfile) {
    std::string out, err;
    ASSERT_EQ(run({"--set", "mapacode=5", "--frames", "2", "--dump-scene", "--dump-profile"}, out, err), 0) << err;
    const auto l = lines(out);
    // Two frames, the scene and the profile, one line each.
    ASSERT_EQ(l.size(), 4u);
    for (const std::string& line : l) {
        DataValue v;
        std::string error;
        EXPECT_TRUE(parseData(line, v, error)) << error;
    }
    EXPECT_EQ(l[2].rfind("{\"scene\":{\"name\":\"Game\",\"nodes\":[", 0), 0u);
    EXPECT_NE(l[2].find("{\"path\":\"ViewSwitch\",\"active\":true,\"components\":[{\"type\":\"pppcam\""),
              std::string::npos);
    EXPECT_EQ(l[3].rfind("{\"profile\":", 0), 0u);
}

int ridesWithNothing(const log::Capture& capture) {
    int n = 0;
    // Each search starts one character after the last match, so every occurrence is counted and
    // the loop ends when find returns npos.
    for (auto at = capture.text().find("the ride has no"); at != std::string::npos;
         at = capture.text().find("the ride has no", at + 1))
        ++n;
    return n;
}

TEST(Runner, ARideThatBuildsNothingSaysOnceWhichValueMatchedNothing) {
    struct Case {
        std::vector<const char*> args;
        // One entry for each value that matched nothing. The kind and the map are reported
        // separately, so a ride with both wrong logs two messages.
        std::vector<std::string> says;
    } cases[] = {
        {{"--set", "numbie=smx", "--set", "mapacode=12"},
         {"\"numbie\" = \"smx\" names no vehicle kind", "none was built for \"mapacode\" = 12"}},
        {{"--set", "numbie=SMX ", "--set", "mapacode=5"}, {"\"numbie\" = \"SMX \" names no vehicle kind"}},
        // A kind of the catalogue says for itself, when chosen, whether it has nothing to ride.
        {{"--set", "numbie=TRAIL", "--set", "mapacode=5"}, {}},
        {{"--set", "mapacode=5"}, {}},
        {{"--flat-ground"}, {}},  // no map chosen
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that messages from an earlier ride are not counted
        // again.
        log::Capture capture;
        std::vector<const char*> args{"--frames", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out, err;
        ASSERT_EQ(run(args, out, err), 0) << err;
        // The exact count guards both ways: a missing message fails, and so does an extra one in
        // the cases that expect silence. The names are matched strictly, so smx in lower case and
        // SMX with a space behind it are both unknown.
        EXPECT_EQ(ridesWithNothing(capture), int(c.says.size())) << capture.text();
        for (const std::string& line : c.says) EXPECT_TRUE(capture.contains(line)) << capture.text();
    }

    // Loaded again (a retry, a second Play), the ride does not say it again.
    log::Capture capture;
    World world;
    setupGameWorld(world);
    Options o;
    std::string error;
    // The setting is parsed straight into a new entry of the options, the way a --set argument
    // would arrive.
    ASSERT_TRUE(parseSetting("numbie=smx", o.settings.emplace_back(), error));
    applyOptions(world, o);
    // The world and its log state stay the same over both loads; a new world for each would not
    // show whether the message is held back the second time.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(world.loadSceneNow("Game"));
    EXPECT_EQ(ridesWithNothing(capture), 1) << capture.text();
}

// Throttle rebound to T on the menu's CONTROLS page is the player's from then on: the next run with
// the same profile drives with T and no longer with Up, until RESET brings Up and W back.
TEST(Runner, ARebindOfThrottleToTDrivesTheNextRideAndResetBringsUpBack) {
    std::string dir = (std::filesystem::temp_directory_path() / "dirtline-rebind-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X characters, directly in the string's own
    // buffer, so dir holds the real path afterwards. Each run of the test gets an empty directory
    // and no profile left over from another.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string profile = dir + "/p.db";
    std::string out, err;
    // Opens the settings and then the controls page in separate frames before the inputs of the
    // caller. Thirty frames last half a second, so those inputs must come between 0.1 s and 0.5 s.
    const auto onControlsPage = [&](std::vector<const char*> inputs) {
        std::vector<const char*> args{"--scene",
                                      "Menu",
                                      "--profile",
                                      profile.c_str(),
                                      "--frames",
                                      "30",
                                      "--every",
                                      "30",
                                      "--dump-profile",
                                      "--input",
                                      "0:press settings",
                                      "--input",
                                      "0.1:press controlstab"};
        for (const char* in : inputs) args.insert(args.end(), {"--input", in});
        return run(args, out, err);
    };
    const auto drivenBy = [&](const char* key) {
        // The argument list holds only pointers, so this string has to live until the run has
        // returned.
        const std::string hold = std::string("0.1:keydown ") + key;
        const std::vector<const char*> args{"--profile", profile.c_str(), "--flat-ground", "--frames",
                                            "30",        "--input",       hold.c_str()};
        EXPECT_EQ(run(args, out, err), 0) << err;
        // The key goes down at 0.1 s and is never released, so one driven frame among the thirty
        // is enough to show that it works the throttle.
        return firstDrivenFrame(out) > 0;
    };
    // Pressing the button starts the rebind, and the next key, a frame or more later, is the one
    // taken.
    ASSERT_EQ(onControlsPage({"0.2:press keythrottle", "0.3:key T"}), 0) << err;
    EXPECT_NE(out.find("\"binds\":\"throttle=T,W|RB\""), std::string::npos) << out;
    EXPECT_TRUE(drivenBy("T"));
    // The key that was replaced must stop working. Otherwise the rebind would only have added a
    // key.
    EXPECT_FALSE(drivenBy("Up"));
    EXPECT_TRUE(drivenBy("W")) << "the second key stays";
    ASSERT_EQ(onControlsPage({"0.2:press resetbinds"}), 0) << err;
    EXPECT_NE(out.find("\"binds\":\"\""), std::string::npos) << out;
    EXPECT_TRUE(drivenBy("Up"));
    EXPECT_FALSE(drivenBy("T"));
    std::filesystem::remove_all(dir);
}

TEST(Runner, TheDisplayAndSoundPagesTakeTheScriptsSelectSlideAndToggle) {
    // Each page is opened at least 0.1 s before its controls are used, since an input is looked up
    // in what is there when it acts. The 40 frames run to 0.67 s, past the last inputs at 0.5 s.
    const std::vector<const char*> args{"--scene",
                                        "Menu",
                                        "--frames",
                                        "40",
                                        "--every",
                                        "40",
                                        "--dump-profile",
                                        "--input",
                                        "0:press settings",
                                        "--input",
                                        "0.1:press displaytab",
                                        "--input",
                                        "0.2:select windowSizeDropdown 0",
                                        "--input",
                                        "0.3:toggle fullscreenToggle",
                                        "--input",
                                        "0.4:press soundtab",
                                        "--input",
                                        "0.5:slide engineVolumeSlider 0.25",
                                        "--input",
                                        "0.5:slide interfaceVolumeSlider 0"};
    std::string out, err;
    ASSERT_EQ(run(args, out, err), 0) << err;
    // The effects volume was not touched and must appear at its full 1.0, while the interface
    // volume dragged to 0 must be kept as 0.0. Option 0 of the window sizes is stored as its width
    // and height, not as an index.
    for (const char* stored : {"\"fullscreen\":1", "\"winw\":1920", "\"winh\":1080", "\"volengine\":0.25",
                               "\"voleffects\":1.0", "\"volui\":0.0"})
        EXPECT_NE(out.find(stored), std::string::npos) << stored << " in " << out;
}

TEST(Runner, TracesTheStuntScoreAndTheBestSurvivesARestartWithTheProfile) {
    std::string dir = (std::filesystem::temp_directory_path() / "dirtline-best-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/p.db";
    int best = 0;
    {
        // A wheelie on the island, on the profile file.
        Options o;
        o.profile = path;
        // The store lives only to the end of this block, so it is closed before the runner below
        // opens the same file as a later start of the game would.
        const auto store = openProfile(o);
        test::ScoredRide r(1, true, "SMX", store.get());
        r.holdWheelie(2);
        best = r.score->best();
        // A best of 0 would make the checks below meaningless, so the test stops here if the
        // wheelie scored nothing.
        ASSERT_GT(best, 0);
        // The score in the trace must equal the best just read, which ties the printed line to the
        // same count that is stored.
        const std::string line = traceLine(r.world, 1);
        EXPECT_NE(line.find(",\"score\":" + std::to_string(best) + ",\"combo\":"), std::string::npos) << line;
    }
    std::string out, err;
    // The press acts in the first frame and the scene is dumped after the second, by which time
    // the cards of the maps page are up.
    ASSERT_EQ(run({"--profile", path.c_str(), "--scene", "Menu", "--input", "0:press maps", "--frames", "2",
                   "--dump-scene", "--dump-profile"},
                  out, err),
              0)
        << err;
    // The key joins the map number and the vehicle kind, so a best belongs to one kind on one map.
    EXPECT_NE(out.find("\"best1.SMX\":" + std::to_string(best)), std::string::npos) << lines(out).back();
    EXPECT_NE(out.find("\"text\":\"BEST " + std::to_string(best) + "\""), std::string::npos) << "on the island's card";
    std::filesystem::remove_all(dir);
}

TEST(Runner, TheLogGoesBesideTheProfileGiven) {
    std::string dir = (std::filesystem::temp_directory_path() / "dirtline-runner-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string profile = dir + "/p.db";
    std::string out, err;
    // The kind NONE matches nothing, which is sure to log a line, and the test can then look for
    // that line in the file.
    ASSERT_EQ(run({"--profile", profile.c_str(), "--frames", "2", "--set", "numbie=NONE"}, out, err), 0) << err;
    // The log is expected in the profile's directory under its fixed name, not in the working
    // directory of the process.
    std::ifstream logFile(dir + "/dirtline.log");
    std::stringstream text;
    text << logFile.rdbuf();
    EXPECT_NE(text.str().find("\"numbie\" = \"NONE\""), std::string::npos) << text.str();
    std::filesystem::remove_all(dir);
}

// Other lines, such as a profile printed last, are passed over. Without any frame line the empty
// text fails to parse and throws, which fails the test.
nlohmann::json lastLine(const std::string& out) {
    std::istringstream in(out);
    std::string line, last;
    while (std::getline(in, line))
        if (line.rfind("{\"frame\"", 0) == 0) last = line;
    return nlohmann::json::parse(last);
}

TEST(Runner, TracesTheLapsAndTheProfileKeepsTheBest) {
    std::string dir = (std::filesystem::temp_directory_path() / "dirtline-laps-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string profile = dir + "/p.db";
    std::string out, err;
    // 240 s are 14400 frames, and a line every 600 gives 24 lines, the last of them at the very
    // end of the ride.
    ASSERT_EQ(
        run({"--profile", profile.c_str(), "--set", "mapacode=8", "--autopilot", "--seconds", "240", "--every", "600"},
            out, err),
        0)
        << err;
    const nlohmann::json ridden = lastLine(out);
    EXPECT_GE(ridden["lap"].get<int>(), 1);
    // Fatal when absent, because the second run below is compared with this value.
    ASSERT_TRUE(ridden["bestLap"].is_number()) << ridden.dump();
    EXPECT_EQ(ridden["crashes"], 0);
    EXPECT_TRUE(ridden["lapTime"].is_number());
    // The next run reads the best from the profile before a lap is ridden.
    ASSERT_EQ(run({"--profile", profile.c_str(), "--set", "mapacode=8", "--frames", "1"}, out, err), 0) << err;
    const nlohmann::json next = lastLine(out);
    // The lap count belongs to the ride and starts again at 0, whereas the best lap comes from the
    // profile.
    EXPECT_EQ(next["lap"], 0);
    EXPECT_EQ(next["bestLap"], ridden["bestLap"]);
    // A map without a circuit traces no laps; a circuit not yet lapped has no best.
    ASSERT_EQ(run({"--set", "mapacode=2", "--frames", "1"}, out, err), 0) << err;
    // The key must be missing altogether, not null. A null best lap means that there is a circuit
    // but no finished lap on it yet, as the next run shows.
    EXPECT_FALSE(lastLine(out).contains("lap"));
    ASSERT_EQ(run({"--set", "mapacode=5", "--frames", "1"}, out, err), 0) << err;
    EXPECT_TRUE(lastLine(out)["bestLap"].is_null());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dl::app
