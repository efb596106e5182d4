#pragma once
// The runner's ride recordings: --record keeps the ride (poses, and the inputs that re-run it),
// --replay rides a recording's poses back, --replay --verify re-simulates it from its inputs and
// finds the first frame where the simulation leaves the recording.
#include <iosfwd>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Widget.h"
#include "replay/PoseRecorder.h"
#include "replay/Recording.h"

namespace dl {
class LapTimer;
class MotoController;
class World;
}  // namespace dl

namespace dl::app {

class RideTape : public PointerWatch {
public:
    enum class Mode { Record, Replay, Verify };

    // For --record, --replay or --replay --verify: `run` becomes the options the run goes by (a
    // replay's map, kind, --set keys, seed and frame length are the recording's). False with
    // `error`, one line naming the file, when the recording cannot be read.
    bool open(const Options& options, Options& run, std::string& error);
    Mode mode() const { return mode_; }
    // Before the first scene loads: a replay's vehicle rides the recording.
    void sceneHooks(World& world);
    // Around the autopilot's turn before frame `frame`: recording, its presses are kept; verifying,
    // the recorded ones are pressed instead.
    void beforePilot(World& world, long frame);
    void afterPilot(World& world);
    // After each frame. False when verifying finds a difference, with `report` saying where.
    bool afterFrame(World& world, long frame, std::string& report);
    // At the end of the run: writes the recording, or gives the verdict. The exit status.
    int finish(World& world, std::ostream& out, std::ostream& err);

    void delivered(Node& node, const PointerEvent& e, bool down) override;

private:
    void noteLaps(World& world);
    std::uint16_t control(const std::string& path);

    Mode mode_ = Mode::Record;
    std::string file_;
    replay::Recording recording_;
    replay::PoseRecorder recorder_{1};
    long frame_ = 0;
    bool watching_ = false;
    float stickBefore_ = 0;
    std::size_t nextInput_ = 0;
    std::size_t compared_ = 0;
    Ref<LapTimer> laps_;
    int lapsSeen_ = 0;
};

// A recording's map, kind, --set keys, seed and frame length as the options a run goes by,
// with no autopilot and no script; false with `error` naming the file when its texts do not parse.
bool optionsForRecording(const replay::Recording& r, const std::string& file, Options& run, std::string& error);
// In every scene loaded from now on, its own vehicle is parked as another player's copy and
// rides the recording from the scene's start. The recording must outlive the World.
void rideRecordingInScenes(World& world, const replay::Recording& r);

// A control's place: "@/..." under the ridden vehicle's root, else its root's name and the path
// from there. Back again, null when the scene has no such node.
std::string controlPath(World& world, Node& node);
Node* findControl(World& world, const std::string& path);

}  // namespace dl::app
