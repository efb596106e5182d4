#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace dl::app {

bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

namespace {

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

bool parseSetting(const std::string& text, ProfileSetting& out, std::string& error) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "malformed --set '" + text + "': expected KEY=VALUE";
        return false;
    }
    out.key = text.substr(0, eq);
    const std::string v = text.substr(eq + 1);
    long i = 0;
    double d = 0;
    if (parseLong(v, i) && i >= INT32_MIN && i <= INT32_MAX) out.value = static_cast<int>(i);
    else if (v.find('.') != std::string::npos && parseDouble(v, d)) out.value = static_cast<float>(d);
    else out.value = v;
    return true;
}

bool parseInput(const std::string& text, ScriptedInput& out, std::string& error) {
    const auto colon = text.find(':');
    const auto bad = [&](const std::string& why) {
        error = "malformed --input '" + text + "': " + why;
        return false;
    };
    if (colon == std::string::npos) return bad("expected T:ACTION");
    double t = 0;
    if (!parseDouble(text.substr(0, colon), t) || t < 0) return bad("the time must be a number of seconds, 0 or more");
    const std::string action = trim(text.substr(colon + 1));
    const auto space = action.find(' ');
    const std::string verb = action.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : trim(action.substr(space + 1));
    out = {};
    out.time = t;
    out.text = text;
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
    return bad("the action is 'press NAME', 'release NAME' or 'joystick X'");
}

bool parseCommandLine(int argc, const char* const* argv, unsigned sets, Options& out, std::string& error) {
    const bool runner = sets & kRunnerOptions;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
            out.help = true;
        } else if (arg == "--scene") {
            if (!value(out.scene)) return false;
        } else if (arg == "--profile") {
            if (!value(out.profile)) return false;
        } else if (arg == "--set") {
            ProfileSetting s;
            if (!value(v) || !parseSetting(v, s, error)) return false;
            out.settings.push_back(std::move(s));
        } else if (arg == "--flat-ground") {
            out.flatGround = true;
        } else if (arg == "--input") {
            ScriptedInput in;
            if (!value(v) || !parseInput(v, in, error)) return false;
            out.inputs.push_back(std::move(in));
        } else if (runner && arg == "--dt") {
            double d = 0;
            if (!value(v)) return false;
            if (!parseDouble(v, d) || d <= 0 || d > 1) {
                error = "--dt needs seconds between 0 and 1, got '" + v + "'";
                return false;
            }
            out.dt = static_cast<float>(d);
        } else if (runner && arg == "--frames") {
            long n = 0;
            if (!value(v)) return false;
            if (!parseLong(v, n) || n < 1) {
                error = "--frames needs a whole number of frames, 1 or more, got '" + v + "'";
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
            out.seconds = s;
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
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    if (runner && !out.help) {
        if (out.frames.has_value() == out.seconds.has_value()) {
            error = "give exactly one of --frames N or --seconds S";
            return false;
        }
    }
    return true;
}

std::string usage(const std::string& tool, unsigned sets) {
    std::string u = "usage: " + tool + " [--scene NAME] [--profile PATH] [--set KEY=VALUE]... [--flat-ground]";
    if (sets & kRunnerOptions) u += " [--dt SECONDS] (--frames N | --seconds S)";
    u += " [--input T:ACTION]...";
    if (sets & kRunnerOptions) u += " [--every K] [--dump-profile]";
    u += "\n\n"
         "  --scene NAME       scene to load (default \"Game\")\n"
         "  --profile PATH     profile database to use (default: a fresh temporary profile)\n"
         "  --set KEY=VALUE    write a profile key before the scene loads: an integer if VALUE\n"
         "                     parses as one, a float if it has a '.', else a string\n"
         "  --flat-ground      add a large flat ground at height 0 to the loaded scene\n"
         "  --input T:ACTION   at scaled time T seconds: 'press NAME', 'release NAME' or\n"
         "                     'joystick X' (a press of a button that acts on a click, such as\n"
         "                     Play or pause, taps it); NAME is forward, backward, left, right,\n"
         "                     up, go, st, uop or any UI button's node name\n";
    if (sets & kRunnerOptions)
        u += "  --dt SECONDS       frame length (default 1/60)\n"
             "  --frames N         run N frames\n"
             "  --seconds S        run S seconds of frames\n"
             "  --every K          print a JSON line every K frames and at the last (default 1)\n"
             "  --dump-profile     print the profile as a last line {\"profile\":{...}}\n";
    return u;
}

}  // namespace dl::app
