#pragma once
// Turning parsed options into a running World: the profile, the --set keys, the flat ground, and
// the scripted inputs pressed through the same path as a touch.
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

// The profile at --profile, or a fresh in-memory one.
std::unique_ptr<ProfileStore> openProfile(const Options& options);
// Writes the --set keys and arranges the --flat-ground hook; call before loading the scene.
void applyOptions(World& world, const Options& options);

class InputScript {
public:
    explicit InputScript(std::vector<ScriptedInput> inputs);
    // Finds every named button in the loaded scene; false with `error` naming the first unknown one.
    bool resolve(World& world, std::string& error);
    // Applies the inputs due at scaled time `now` (those with T <= now), in the order given.
    void apply(World& world, double now);
    bool finished() const { return next_ >= inputs_.size(); }

private:
    struct Resolved {
        Node* node = nullptr;
        int pointerId = 0;
    };
    Resolved find(World& world, const std::string& name) const;
    std::vector<ScriptedInput> inputs_;  // sorted by time, stable
    std::vector<Resolved> targets_;
    std::size_t next_ = 0;
};

}  // namespace dl::app
