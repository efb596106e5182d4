#pragma once
// The command line shared by the game and the headless runner:
//   --scene NAME  --profile PATH  --set KEY=VALUE ...  --flat-ground  --input T:ACTION ...
//   --seed N  --dump-scene  --setting NAME=VALUE ...  --server HOST:PORT  --copies N  --autopilot
// plus the runner's own --dt --frames --seconds --every --dump-profile --until-players --record
// --replay --verify. Each tool says which
// options it takes; anything else is refused with one line saying which.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"

namespace dl::app {

struct ProfileSetting {
    std::string key;
    // The registered type of the key; for a key the game does not use, an int if it parses as
    // one, a float if it has a '.', else a string.
    ProfileValue value;
};

struct ScriptedInput {
    // Key to Pads act on the UI system as the window's keys and game controllers do.
    enum class Kind {
        Press,
        Release,
        Joystick,
        Select,
        Slide,
        Toggle,
        Type,
        Key,
        KeyDown,
        KeyUp,
        Pad,
        PadDown,
        PadUp,
        Pads,
    };
    double time = 0;  // scaled seconds, or unscaled ones when `unscaled`
    // "uT:ACTION": T on the unscaled clock, which runs on while time scale is 0 (an ad on
    // screen, a paused ride), so a script can reach what shows only then.
    bool unscaled = false;
    Kind kind = Kind::Press;
    std::string button;  // the node name of the button or widget: Press to Type but Joystick
    float value = 0;     // Joystick, Slide
    int index = 0;       // Select; Pads: how many are connected
    int code = 0;        // Key..PadUp: the ui::Key or ui::PadButton
    std::string typed;   // Type
    std::string text;    // as given, for messages
};

// Longer runs than this are refused: about four and a half hours at 60 frames a second.
inline constexpr long kMaxFrames = 1000000;
// The shortest frame --dt takes; the longest is the engine's own maximum frame (Time).
inline constexpr double kMinFrameSeconds = 1e-6;

struct Options {
    std::string scene = "Game";
    std::string profile;  // empty: a fresh temporary profile
    std::vector<ProfileSetting> settings;
    // Game settings over content/settings.json's, as "NAME=VALUE" (content/common/GameSettings.h).
    std::vector<std::string> gameSettings;
    bool flatGround = false;
    int copies = 0;  // other players' vehicles parked ahead of the start of every scene loaded
    std::vector<ScriptedInput> inputs;
    unsigned seed = Random::kDefaultSeed;  // the World's own, so runner runs without --seed repeat too
    bool seedGiven = false;                // a played game draws a fresh seed each start without one
    bool dumpScene = false;
    bool autopilot = false;  // the ride's controls pressed by the autopilot (Autopilot.h)
    // Runner only.
    float dt = 1.0f / 60.0f;
    std::optional<long> frames;
    std::optional<double> seconds;
    int every = 1;
    bool dumpProfile = false;
    // Ends the run after the first frame in "Online" in a room of this many players or more.
    int untilPlayers = 0;
    std::string record;  // write the ride's recording here at the end of the run
    std::string replay;  // ride this recording's states instead of simulating
    bool verify = false;  // with replay: re-simulate from its inputs and compare
    bool help = false;
};

enum OptionSet : unsigned {
    kCommonOptions = 1,  // --scene --profile --set --setting --server --flat-ground --copies --input --seed
                         // --dump-scene --autopilot --help
    kRunnerOptions = 2,  // --dt --frames --seconds --every --dump-profile --until-players --record --replay
                         // --verify
};

// Parses argv[1..]; on a bad argument returns false with `error` the one line to print.
bool parseCommandLine(int argc, const char* const* argv, unsigned optionSets, Options& out, std::string& error);
// The --help text for a tool taking these option sets.
std::string usage(const std::string& tool, unsigned optionSets);

// A whole decimal number and nothing else; false when out of range for a long.
bool parseLong(const std::string& s, long& out);
// The frame count of a run of --frames N or --seconds S of frames of dt: at least 1.
long frameCount(const Options& options);

// "KEY=VALUE" and "T:ACTION" parsers, exposed for tests.
bool parseSetting(const std::string& text, ProfileSetting& out, std::string& error);
bool parseInput(const std::string& text, ScriptedInput& out, std::string& error);

}  // namespace dl::app
