/*
 * Turns the words of a command line into Options, and holds the help text that describes them.
 * parseCommandLine walks the words once, filling the result as it goes, and hands KEY=VALUE texts
 * to parseSetting and T:ACTION texts to parseInput; both stand on small number readers that refuse
 * text with anything left over. Rules that tie options together wait until the walk is done, since
 * options may come in any order. When one of these three parsers fails it returns false with one
 * line in its error argument, and may leave the result partly filled. frameCount turns an accepted
 * run length into frames.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "content/common/GameSettings.h"
#include "content/online/OnlineVehicles.h"
#include "platform/engine/Time.h"
#include "platform/ui/Bindings.h"
#include "profile/ProfileKeys.h"

namespace dl::app {

// strtol reads as far as it can, so the text is accepted when the reading stopped at its end: "12"
// passes, "12x" and "1.5" do not. On failure out keeps its old value, which lets callers try one
// reading after another.
bool parseLong(const std::string& s, long& out) {
    // With nothing to read, strtol stops at once on the final zero, which would pass the end check
    // below as the number 0.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

namespace {

// The same scheme as parseLong, on strtod, which also takes exponents: "1e-3" is a number here.
// strtod reads the words "inf" and "nan" too; the finite check turns them away, so callers can
// compare ranges without thinking of NaN.
bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Strips the spaces at both ends and leaves those inside: "  a b " starts at 2 and ends at 4,
// giving "a b". Tabs stay.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    // A text of spaces alone has no first character to start from, and npos must not reach substr,
    // which throws on a start past the end.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Keeps a number too large or too small for a float apart from text that is no number, because
// parseSetting words the two refusals differently and lets an out-of-range number choose the float
// type.
enum class FloatRead { Ok, NotANumber, OutOfRange };

// A finite float; a number that overflows a float, or underflows it to 0, is out of range.
FloatRead readFloat(const std::string& s, float& out) {
    double d = 0;
    if (!parseDouble(s, d)) return FloatRead::NotANumber;
    const float f = static_cast<float>(d);
    // Having the double at hand lets the narrowing be checked: 1e39 is a finite double but becomes
    // infinite as a float, and 1e-50 becomes 0. A plain 0 passes, as d is 0 as well.
    if (!std::isfinite(f) || (d != 0 && f == 0)) return FloatRead::OutOfRange;
    out = f;
    return FloatRead::Ok;
}

// A long may be wider than an int, so the range is checked before the cast: 2147483648 is refused
// rather than wrapped.
bool readInt(const std::string& s, int& out) {
    long i = 0;
    if (!parseLong(s, i) || i < INT32_MIN || i > INT32_MAX) return false;
    out = static_cast<int>(i);
    return true;
}

}  // namespace

// Splits at the first '=', so a value may hold more of them: "a=b=c" sets a to "b=c". The type is
// settled first and the value is then read by that type, so a registered number key with a
// malformed value is refused instead of being stored as text. An empty value is fine for a string
// and refused for a number.
bool parseSetting(const std::string& text, ProfileSetting& out, std::string& error) {
    const auto eq = text.find('=');
    // Fills the error and returns false, so that a refusal is a single return statement.
    const auto bad = [&](const std::string& why) {
        error = "malformed --set '" + text + "': " + why;
        return false;
    };
    if (eq == std::string::npos || eq == 0) return bad("expected KEY=VALUE");
    out.key = text.substr(0, eq);
    const std::string v = text.substr(eq + 1);
    int i = 0;
    float f = 0;
    // A key the game uses takes its own type; any other is guessed from the text, and a number
    // with a '.' counts as a float even when out of range, so that it is refused, not kept as text.
    profile::KeyType type = profile::KeyType::String;
    // For an unregistered key "5" is an int, "2.5" a float, and "1e5" stays text, having no '.'.
    // The readings made here are tries that pick the type; the switch below reads again and stores
    // the result.
    if (const profile::KeyInfo* k = profile::find(out.key)) type = k->type;
    else if (readInt(v, i)) type = profile::KeyType::Int;
    else if (v.find('.') != std::string::npos && readFloat(v, f) != FloatRead::NotANumber)
        type = profile::KeyType::Float;
    switch (type) {
        case profile::KeyType::Int:
            if (!readInt(v, i)) return bad(out.key + " holds a whole number from -2147483648 to 2147483647");
            out.value = i;
            break;
        case profile::KeyType::Float:
            switch (readFloat(v, f)) {
                case FloatRead::Ok: out.value = f; break;
                case FloatRead::NotANumber: return bad(out.key + " holds a finite number");
                case FloatRead::OutOfRange: return bad("'" + v + "' is beyond the range of a float");
            }
            break;
        case profile::KeyType::String: out.value = v; break;
    }
    return true;
}

// Cuts the text at its first colon, so the action itself may contain colons, then splits the
// action into a verb and its argument. Each verb fills the fields it uses and returns at once;
// getting to the end means the verb is unknown.
bool parseInput(const std::string& text, ScriptedInput& out, std::string& error) {
    const auto colon = text.find(':');
    const auto bad = [&](const std::string& why) {
        error = "malformed --input '" + text + "': " + why;
        return false;
    };
    if (colon == std::string::npos) return bad("expected T:ACTION");
    const bool unscaled = text[0] == 'u';
    double t = 0;
    // The 'u' is left out of the number: in "u6.5:press adclose" the colon is at 4, so 3
    // characters from 1 give "6.5". A missing time leaves an empty text, which parseDouble
    // refuses.
    if (!parseDouble(text.substr(unscaled ? 1 : 0, colon - (unscaled ? 1 : 0)), t) || t < 0)
        return bad("the time must be a number of seconds, 0 or more, with 'u' before it for unscaled time");
    // Trimming the action also drops spaces after its last word, so a text to type ends at its
    // last character that is not a space.
    const std::string action = trim(text.substr(colon + 1));
    const auto space = action.find(' ');
    // Without a space the position is npos: substr then takes the whole action as the verb, and
    // the argument is empty.
    const std::string verb = action.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : trim(action.substr(space + 1));
    // Cleared once the time is known to be good, so that fields of another verb do not linger in a
    // reused object. The source text is kept for more than messages: a recording stores it and a
    // verify run parses it again.
    out = {};
    out.time = t;
    out.unscaled = unscaled;
    out.text = text;
    // The rest of the action is the name, inner spaces included, so a node name of several words
    // works as it is.
    if (verb == "press" || verb == "release") {
        if (arg.empty()) return bad(verb + " needs a button name");
        out.kind = verb == "press" ? ScriptedInput::Kind::Press : ScriptedInput::Kind::Release;
        out.button = arg;
        return true;
    }
    if (verb == "joystick") {
        double x = 0;
        if (!parseDouble(arg, x) || x < -1 || x > 1) return bad("joystick needs a value from -1 to 1");
        out.kind = ScriptedInput::Kind::Joystick;
        out.value = static_cast<float>(x);
        return true;
    }
    // The name, then the value as the last word; type takes the name's word, then the text.
    const auto lastSpace = arg.rfind(' ');
    // For "select Graphics level 2" head is "Graphics level" and last is "2". With a single word
    // both stay empty, which select and slide refuse through the empty head.
    const std::string head = lastSpace == std::string::npos ? "" : trim(arg.substr(0, lastSpace));
    const std::string last = lastSpace == std::string::npos ? "" : arg.substr(lastSpace + 1);
    if (verb == "select") {
        long i = 0;
        // The index is read as a long, so the upper bound keeps the cast to int below from
        // changing it.
        if (head.empty() || !parseLong(last, i) || i < 0 || i > INT32_MAX)
            return bad("select needs a dropdown name and an option index, 0 or more");
        out.kind = ScriptedInput::Kind::Select;
        out.button = head;
        out.index = static_cast<int>(i);
        return true;
    }
    if (verb == "slide") {
        float v = 0;
        // A number outside a float's range is refused here as well, with the same message as a
        // word that is no number.
        if (head.empty() || readFloat(last, v) != FloatRead::Ok)
            return bad("slide needs a slider name and a finite value");
        out.kind = ScriptedInput::Kind::Slide;
        out.button = head;
        out.value = v;
        return true;
    }
    if (verb == "toggle") {
        if (arg.empty()) return bad("toggle needs a toggle name");
        out.kind = ScriptedInput::Kind::Toggle;
        out.button = arg;
        return true;
    }
    if (verb == "type") {
        if (arg.empty()) return bad("type needs an input field name, then the text");
        // Unlike select and slide, the name ends at the first space: in "type Name two words" the
        // field is Name and the text is "two words". With no text after the name, typed is empty
        // and the action is still accepted.
        const auto gap = arg.find(' ');
        out.kind = ScriptedInput::Kind::Type;
        out.button = arg.substr(0, gap);
        // Spaces inside the text are kept as typed.
        out.typed = gap == std::string::npos ? "" : arg.substr(gap + 1);
        return true;
    }
    using Kind = ScriptedInput::Kind;
    // These verbs differ in the kind they set and in the set of names they look up: the keyboard's
    // when key is true, the game controller's otherwise.
    const struct {
        const char* verb;
        Kind kind;
        bool key;
    } deviceVerbs[] = {{"key", Kind::Key, true},  {"keydown", Kind::KeyDown, true},  {"keyup", Kind::KeyUp, true},
                       {"pad", Kind::Pad, false}, {"paddown", Kind::PadDown, false}, {"padup", Kind::PadUp, false}};
    for (const auto& d : deviceVerbs) {
        if (verb != d.verb) continue;
        // An optional, so that a name that was not found stays distinct from whatever number a key
        // or button has, 0 included.
        std::optional<int> code;
        if (d.key) {
            if (auto k = ui::keyNamed(arg)) code = int(*k);
        } else if (auto b = ui::padButtonNamed(arg)) {
            code = int(*b);
        }
        if (!code)
            return bad(verb + " needs " +
                       (d.key ? "a key as the help overlay names it (Up, T, 7, Space, Esc, Page up)"
                              : "a pad button as the help overlay names it (A, RB, Start, D-pad up)") +
                       ", not '" + arg + "'");
        out.kind = d.kind;
        out.code = *code;
        return true;
    }
    // The count shares the index field with select; the kind tells a reader which of the two it
    // holds.
    if (verb == "pads") {
        long n = 0;
        if (!parseLong(arg, n) || n < 0 || n > 16)
            return bad("pads needs how many game controllers are connected, 0 to 16");
        out.kind = Kind::Pads;
        out.index = static_cast<int>(n);
        return true;
    }
    // The list is written by hand, so a new verb has to be added here and in the help text as well
    // as above.
    return bad(
        "the action is 'press NAME', 'release NAME', 'joystick X', 'select NAME INDEX', "
        "'slide NAME VALUE', 'toggle NAME', 'type NAME TEXT', 'key KEY', 'keydown KEY', 'keyup KEY', "
        "'pad BUTTON', 'paddown BUTTON', 'padup BUTTON' or 'pads N'");
}

// An explicit frame count wins over a duration. A duration is rounded to the nearest frame and
// raised to at least 1: with dt 1/60, 2.5 s gives 150 frames, and 0.001 s, which rounds to 0,
// gives 1. With neither set the answer is 1. The quotient must fit what llround can return;
// parseCommandLine bounds it for the options it accepts.
long frameCount(const Options& options) {
    if (options.frames) return *options.frames;
    if (!options.seconds) return 1;
    return std::max(1L, static_cast<long>(std::llround(*options.seconds / options.dt)));
}

// Starts at argv[1], past the tool's name. An option given twice replaces its earlier value,
// except that --set, --setting, --server and --input add to their lists in the order given. The
// runner's options are matched together with the runner flag, so without it they end in the
// unknown-option branch.
bool parseCommandLine(int argc, const char* const* argv, unsigned sets, Options& out, std::string& error) {
    const bool runner = sets & kRunnerOptions;
    // --seconds as it was typed, for the error after the loop, where v is gone.
    std::string secondsText;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it as an option. The word is taken as it stands, even when it begins with dashes. An
        // option that ends the line has no value and is refused.
        const auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad word later on the line is still refused.
            out.help = true;
        } else if (arg == "--scene") {
            if (!value(out.scene)) return false;
        } else if (arg == "--profile") {
            if (!value(out.profile)) return false;
        } else if (arg == "--set") {
            ProfileSetting s;
            // Whichever of the two calls fails has already written the error line, so there is
            // nothing to add here.
            if (!value(v) || !parseSetting(v, s, error)) return false;
            out.settings.push_back(std::move(s));
        } else if (arg == "--setting" || arg == "--server") {
            // The setting is applied to a throwaway object to find out whether it is valid. What
            // is passed on in gameSettings is the text, not this object.
            GameSettings scratch;
            std::string why;
            if (!value(v)) return false;
            // The room server's setting under its own option's name.
            if (arg == "--server") v = "rooms.server=" + v;
            // The reason never repeats the value: it may be a key.
            if (!applyGameSetting(v, scratch, why)) {
                error = "malformed " + arg + ": " + why;
                return false;
            }
            // For --server this is the rewritten text: "--server host:1" is kept as
            // "rooms.server=host:1", so whoever reads the list need not know that option.
            out.gameSettings.push_back(v);
        } else if (arg == "--flat-ground") {
            out.flatGround = true;
        } else if (arg == "--copies") {
            long n = 0;
            if (!value(v)) return false;
            if (!parseLong(v, n) || n < 0 || n > kMaxParkedCopies) {
                error = "--copies needs a whole number from 0 to " + std::to_string(kMaxParkedCopies) + ", got '" + v +
                        "'";
                return false;
            }
            out.copies = int(n);
        } else if (arg == "--input") {
            ScriptedInput in;
            if (!value(v) || !parseInput(v, in, error)) return false;
            out.inputs.push_back(std::move(in));
        } else if (arg == "--seed") {
            long n = 0;
            if (!value(v)) return false;
            // Read as a long, so that a negative or too large number is seen before the cast to
            // unsigned would wrap it.
            if (!parseLong(v, n) || n < 0 || n > long(UINT32_MAX)) {
                error = "--seed needs a whole number from 0 to 4294967295, got '" + v + "'";
                return false;
            }
            out.seed = static_cast<unsigned>(n);
            // Noted separately, since the value alone cannot tell a seed left at its default from
            // the same number typed out.
            out.seedGiven = true;
        } else if (arg == "--dump-scene") {
            out.dumpScene = true;
        } else if (arg == "--autopilot") {
            out.autopilot = true;
        } else if (runner && arg == "--dt") {
            double d = 0;
            if (!value(v)) return false;
            // Beyond the engine's longest frame a frame would silently count as shorter.
            if (!parseDouble(v, d) || d < kMinFrameSeconds || static_cast<float>(d) > Time{}.maximumDeltaTime) {
                error = "--dt needs seconds from 0.000001 to 0.3333 (the engine's longest frame), got '" + v + "'";
                return false;
            }
            // The limit above is compared with this same float form, so rounding cannot carry the
            // stored value past a limit its double passed.
            out.dt = static_cast<float>(d);
        } else if (runner && arg == "--frames") {
            long n = 0;
            if (!value(v)) return false;
            if (!parseLong(v, n) || n < 1 || n > kMaxFrames) {
                error = "--frames needs a whole number of frames from 1 to " + std::to_string(kMaxFrames) + ", got '" +
                        v + "'";
                return false;
            }
            out.frames = n;
        } else if (runner && arg == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            if (!parseDouble(v, s) || s <= 0) {
                error = "--seconds needs a number of seconds above 0, got '" + v + "'";
                return false;
            }
            // No upper limit is checked yet: the number of frames depends on --dt, which may still
            // follow on the line.
            out.seconds = s;
            secondsText = v;
        } else if (runner && arg == "--every") {
            long k = 0;
            if (!value(v)) return false;
            if (!parseLong(v, k) || k < 1 || k > 1000000) {
                error = "--every needs a whole number of frames, 1 or more, got '" + v + "'";
                return false;
            }
            out.every = static_cast<int>(k);
        } else if (runner && arg == "--dump-profile") {
            out.dumpProfile = true;
        } else if (runner && arg == "--until-players") {
            long n = 0;
            if (!value(v)) return false;
            if (!parseLong(v, n) || n < 1 || n > 255) {
                error = "--until-players needs a whole number of players from 1 to 255, got '" + v + "'";
                return false;
            }
            out.untilPlayers = static_cast<int>(n);
        } else if (runner && arg == "--record") {
            if (!value(out.record)) return false;
        } else if (runner && arg == "--replay") {
            if (!value(out.replay)) return false;
        } else if (runner && arg == "--verify") {
            out.verify = true;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    // These checks need the whole line read. With --help they are skipped, so --help alone is
    // accepted without a run length.
    if (runner && !out.help) {
        if (out.verify && out.replay.empty()) {
            error = "--verify goes with --replay FILE";
            return false;
        }
        if (!out.record.empty() && !out.replay.empty()) {
            error = "give one of --record FILE or --replay FILE";
            return false;
        }
        // A replay runs as long as its recording unless told otherwise.
        if (!out.replay.empty() && out.frames && out.seconds) {
            error = "give at most one of --frames N or --seconds S";
            return false;
        }
        // The two has_value results are equal when neither option is given and also when both are,
        // so one comparison refuses both cases.
        if (out.replay.empty() && out.frames.has_value() == out.seconds.has_value()) {
            error = "give exactly one of --frames N or --seconds S";
            return false;
        }
        // Checked before rounding: llround of a huge count is undefined.
        if (out.seconds && *out.seconds / out.dt > kMaxFrames + 0.5) {
            // At the default dt, 20000 s would be about 1200000 frames and ends here.
            error = "--seconds '" + secondsText + "' is more than " + std::to_string(kMaxFrames) + " frames of --dt";
            return false;
        }
    }
    return true;
}

// The limits on copies and frames and the default seed come from their constants, so the text
// follows a change to them. Other ranges, such as 0 to 16 controllers or the 0.3333 s of --dt, are
// typed out and have to be changed together with the checks that enforce them. A tool without the
// runner's options gets neither their summary nor their descriptions.
std::string usage(const std::string& tool, unsigned sets) {
    const bool runner = sets & kRunnerOptions;
    std::string u =
        "usage: " + tool +
        " [--scene NAME] [--profile PATH] [--set KEY=VALUE]... [--setting NAME=VALUE]...\n       [--server HOST:PORT] [--flat-ground] [--copies N] [--seed N]";
    if (runner) u += "\n       [--dt SECONDS] (--frames N | --seconds S) [--record FILE | --replay FILE [--verify]]";
    u += " [--input T:ACTION]... [--autopilot] [--dump-scene]";
    if (runner) u += " [--every K] [--dump-profile] [--until-players N]";
    // One long expression: neighbouring string literals are joined by the compiler, and the
    // numbers are spliced in with +. The --seed entry ends differently for the runner, where the
    // default seed holds for each run that gives none.
    u += "\n\n"
         "  --scene NAME       scene to load (default \"Game\")\n"
         "  --profile PATH     profile database to use, with the log dirtline.log beside it\n"
         "                     (default: a fresh temporary profile and no log file)\n"
         "  --set KEY=VALUE    write a profile key before the scene loads: a key the game uses\n"
         "                     takes its own type (\"rv=1\" stores the float 1.0); any other is an\n"
         "                     integer if VALUE parses as one, a float if it has a '.', else a\n"
         "                     string. A float must be finite and within a float's range\n"
         "  --setting NAME=VALUE  a game setting over content/settings.json's: ads.appKey (9\n"
         "                     digits or lowercase letters), ads.rewardedUnitId (16), ads.loadSeconds\n"
         "                     and ads.countdownSeconds (0 to 60), ads.failLoads and\n"
         "                     ads.failDisplays (true or false), rooms.server (HOST:PORT, empty\n"
         "                     for the local service), rooms.appId, rooms.region, rooms.localPort\n"
         "  --server HOST:PORT the room server online play connects to (rooms.server); without\n"
         "                     one the first game online serves on 127.0.0.1:rooms.localPort\n"
         "                     and the others join it\n"
         "  --flat-ground      add a large flat ground at height 0 to every scene loaded\n"
         "  --copies N         park N other players' vehicles (0 to " +
         std::to_string(kMaxParkedCopies) +
         "), every kind in turn,\n"
         "                     as a room's copies in six lanes and rows 10 m apart ahead of the\n"
         "                     origin of every scene loaded: a full room to picture or time\n"
         "  --seed N           seed every random draw of the run, 0 to 4294967295 (default " +
         std::to_string(Random::kDefaultSeed) +
         (runner ? ")\n" : "\n                     in a scripted window, else a fresh seed each start, logged)\n") +
         "  --input T:ACTION   in the frame that starts nearest scaled time T seconds: 'press\n"
         "                     NAME', 'release NAME' or 'joystick X' (-1 to 1). NAME is forward,\n"
         "                     backward, left, right, up, go, st, uop, view or any UI button's\n"
         "                     node name, looked up in the scene of that moment; a press of a\n"
         "                     button that acts on a click, such as Play or pause, taps it.\n"
         "                     Widgets by node name, as a finger would use them: 'select NAME\n"
         "                     INDEX' picks a dropdown's option (from 0), 'slide NAME VALUE'\n"
         "                     moves a slider (within its range), 'toggle NAME' flips a toggle,\n"
         "                     'type NAME TEXT' types TEXT over an input field's and submits it.\n"
         "                     Keys and game controllers as the window's: 'key KEY' taps a key\n"
         "                     (down and up in one frame), 'keydown KEY' and 'keyup KEY' hold it\n"
         "                     and let go (KEY as the help overlay names it: Up, T, 7, Space,\n"
         "                     Esc, Page up); 'pad BUTTON', 'paddown BUTTON', 'padup BUTTON' the\n"
         "                     same for a pad button (A, RB, Start, D-pad up); 'pads N' says N\n"
         "                     controllers (0 to 16) are connected, so hints name pad buttons.\n"
         "                     'uT:ACTION' times it on the unscaled clock, which runs on while\n"
         "                     time scale is 0 (an ad on screen): 'u6.5:press adclose'\n"
         "  --autopilot        ride the map's circuit (maps 5 to 9) with the ride's own controls:\n"
         "                     throttle, brake and steering pressed and let go as a finger would,\n"
         "                     aiming along the centre line at the speed its turns and jumps\n"
         "                     allow; after a crash it taps retry. On a map without a circuit it\n"
         "                     presses nothing\n"
         "  --dump-scene       at the last frame print the scene tree as one JSON line\n"
         "                     {\"scene\":{...}}\n";
    if (runner)
        u += "  --dt SECONDS       frame length, 0.000001 to 0.3333 (default 1/60)\n"
             "  --frames N         run N frames, 1 to " +
             std::to_string(kMaxFrames) +
             "\n"
             "  --seconds S        run round(S / dt) frames, at least 1 and at most " +
             std::to_string(kMaxFrames) +
             "\n"
             "  --every K          print a JSON line every K frames and at the last (default 1)\n"
             "  --dump-profile     print the profile as a last line {\"profile\":{...}}\n"
             "  --until-players N  end after the first frame in \"Online\" in a room of N players\n"
             "                     or more (at most the frames asked for), staying a second more\n"
             "                     in the room so the others see it too. While connected to\n"
             "                     the room service a frame lasts its own length of real time\n"
             "  --record FILE      write the ride as a recording at the end of the run: the ridden\n"
             "                     vehicle's poses at 20 Hz, the --set keys, seed, frame length and\n"
             "                     --input script, and the autopilot's presses (written beside FILE,\n"
             "                     then renamed over it)\n"
             "  --replay FILE      load the recording's map and vehicle and ride its poses instead of\n"
             "                     simulating, printing the trace as a run does, for as many frames\n"
             "                     as it was recorded (or --frames / --seconds), with its frame\n"
             "                     length, seed and --set keys (a fresh profile, or --profile's)\n"
             "  --verify           with --replay: re-simulate the ride from its inputs instead and\n"
             "                     print one line: no difference, or the first recorded frame where\n"
             "                     the simulation leaves the recording (exit 1). A file that is not\n"
             "                     a recording, of another format version or truncated: one line,\n"
             "                     exit 2\n";
    return u;
}

}  // namespace dl::app
