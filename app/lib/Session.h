#pragma once
// Turning parsed options into a running World: the profile, the --set keys, the flat ground, and
// the scripted inputs pressed through the same path as a touch.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace dl {
class World;
class Node;
class ProfileStore;
}  // namespace dl

namespace dl::app {

// The profile at --profile, with the log file beside it, or a fresh in-memory one (no log file).
std::unique_ptr<ProfileStore> openProfile(const Options& options);
// Writes the --set keys, seeds the World's random source and arranges the scene hooks (the
// --flat-ground, and one log line when a ride's stored vehicle kind or map number builds
// nothing); call before loading the scene.
void applyOptions(World& world, const Options& options);

class InputScript {
public:
    explicit InputScript(std::vector<ScriptedInput> inputs);
    // Before a frame of `dt` seconds: applies, in the order given, the inputs whose time lies
    // before the middle of that frame on their clock (scaled, or unscaled for "uT"), so each acts
    // in the frame that starts nearest its time. Names are looked up in the scene of that
    // moment; false with `error` naming the input, its time and the scene when one is not there.
    // Releasing a button pressed earlier that has gone with its scene (Play, once the ride loads)
    // just lifts the finger.
    bool apply(World& world, float dt, std::string& error);
    bool finished() const { return next_ >= inputs_.size(); }

private:
    struct Resolved {
        Node* node = nullptr;
        int pointerId = 0;
    };
    Resolved find(World& world, const ScriptedInput& input) const;
    std::size_t finger(const std::string& name) const {
        return static_cast<std::size_t>(std::find(names_.begin(), names_.end(), name) - names_.begin());
    }
    std::vector<ScriptedInput> inputs_;  // sorted by time, stable
    std::vector<std::string> names_;     // one finger each, so buttons can be held together
    std::vector<bool> pressed_;          // per name: pressed at some point of the run
    // The two clocks part as soon as time scale leaves 1, so inputs of one clock may act before
    // earlier-sorted ones of the other: each input keeps its own done flag.
    std::vector<bool> done_;
    std::size_t next_ = 0;  // the first input not yet done
};

}  // namespace dl::app
