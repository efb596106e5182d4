/*
 * Writes a ride to a recording, plays a recording's poses back, or simulates a recorded ride again
 * and compares it pose by pose. open picks one of these modes and works out the options the run
 * must use. In the frame loop beforePilot and afterPilot bracket the autopilot's turn, so its
 * presses can be noted or, when comparing, fed in again; afterFrame then samples the vehicle.
 * These steps share the recording and the frame number, which makes their order matter. finish
 * completes and writes the recording, or reports the comparison.
 */
#include "RideTape.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <ostream>

#include "RideWatch.h"
#include "content/GhostRide.h"
#include "content/online/RemoteCopy.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Joystick.h"
#include "profile/ProfileKeys.h"
#include "replay/RecordingPlayer.h"
#include "ride/LapTimer.h"
#include "vehicle/MotoController.h"
#include "vehicle/logicajoy.h"

namespace dl::app {

namespace {
Joystick* stickOf(World& world) {
    MotoController* mc = riddenVehicle(world);
    return mc && mc->joi ? mc->joi->joystickbase : nullptr;
}

// As --set takes it back: a float keeps a '.', so an unregistered key reads as a float again.
std::string settingText(const ProfileSetting& s) {
    std::string v;
    if (auto* i = std::get_if<int>(&s.value)) v = std::to_string(*i);
    else if (auto* f = std::get_if<float>(&s.value)) {
        char text[32];
        // to_chars writes no terminating zero, so the end it returns marks the text. It gives the
        // fewest digits that tell the float apart: 1.0 comes out as "1" and gets its ".0" below.
        const auto end = std::to_chars(text, text + sizeof text, *f).ptr;
        v.assign(text, end);
        if (v.find_first_of(".en") == std::string::npos) v += ".0";
    } else v = std::get<std::string>(s.value);
    return s.key + "=" + v;
}

// Metres between the two bodies' positions; a difference in rotation alone does not show in it.
float distance(const replay::PoseFrame& a, const replay::PoseFrame& b) {
    return glm::length(replay::bodyPose(a).position - replay::bodyPose(b).position);
}
}  // namespace

// Climbs from the node, putting each name in front, until it meets the ridden vehicle's root or a
// node without a parent. The vehicle's root is written "@", so the path does not depend on that
// root's name: a node left under Canvas in the vehicle gives "@/Canvas/left".
std::string controlPath(World& world, Node& node) {
    const MotoController* mc = riddenVehicle(world);
    const Node* vehicle = mc ? mc->node().root() : nullptr;
    std::string path;
    const Node* n = &node;
    for (; n->parent() && n != vehicle; n = n->parent()) path = "/" + n->name() + path;
    return (n == vehicle ? std::string("@") : n->name()) + path;
}

// Undoes controlPath. In "@/Canvas/left" the slashes are at 1 and 8, so the loop looks up Canvas,
// then left, and ends when no slash follows. An unknown root gives null, as does "@" without a
// ridden vehicle; of several roots with one name the first is taken.
Node* findControl(World& world, const std::string& path) {
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    Node* at = nullptr;
    if (first == "@") {
        MotoController* mc = riddenVehicle(world);
        at = mc ? mc->node().root() : nullptr;
    } else {
        for (const auto& root : world.roots())
            if (root->name() == first) {
                at = root.get();
                break;
            }
    }
    for (std::size_t from = slash; at && from != std::string::npos;) {
        const auto next = path.find('/', from + 1);
        at = at->findChild(path.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1));
        from = next;
    }
    return at;
}

namespace {
// The recording's own texts, through the command line's parsers; `what` names them in an error.
template <class T>
bool parseAll(const std::vector<std::string>& texts, bool (*parse)(const std::string&, T&, std::string&),
              const std::string& what, std::vector<T>& out, std::string& error) {
    // What the caller had in out is replaced, not added to: the command line's settings give way
    // to the recording's.
    out.clear();
    for (const std::string& text : texts) {
        T value;
        if (!parse(text, value, error)) {
            error = what + ": " + error;
            return false;
        }
        out.push_back(std::move(value));
    }
    return true;
}
}  // namespace

bool RideTape::open(const Options& options, Options& run, std::string& error) {
    run = options;
    if (options.replay.empty()) {
        mode_ = Mode::Record;
        file_ = options.record;
        for (const ProfileSetting& set : options.settings) recording_.header.settings.push_back(settingText(set));
        for (const ScriptedInput& in : options.inputs) recording_.header.script.push_back(in.text);
        recording_.header.dt = options.dt;
        const long frames = frameCount(options);
        // Room for the whole run: 600 frames of 1/60 s are 10 s, which at 20 poses a second makes
        // 200, plus 2 to spare.
        recorder_ = replay::PoseRecorder(std::size_t(double(frames) * options.dt * replay::kFrameRate) + 2);
        return true;
    }
    mode_ = options.verify ? Mode::Verify : Mode::Replay;
    file_ = options.replay;
    if (!replay::readRecording(file_, recording_, error) || !optionsForRecording(recording_, file_, run, error))
        return false;
    // Without a length on the command line the recorded frame count is used. If it is 0, the time
    // of the poses is turned into frames: 10 s of poses from a start at 0.5 s, with dt 1/60, give
    // 630 + 1. run.dt is already the recording's here, if it has one.
    if (!options.frames && !options.seconds)
        run.frames = recording_.header.runFrames > 0
                         ? long(recording_.header.runFrames)
                         : std::lround((recording_.length() + recording_.header.startTime) / run.dt) + 1;
    // optionsForRecording emptied the inputs. A verify run simulates and needs the recorded script
    // back; a replay goes without.
    if (mode_ == Mode::Verify) {
        if (!parseAll(recording_.header.script, parseInput, file_ + ": the inputs' script", run.inputs, error))
            return false;
        recorder_ = replay::PoseRecorder(recording_.frames.size() + 2);
    }
    return true;
}

// A verify run adds no hook, since its vehicle must be simulated. The hook keeps a reference to
// recording_, so the tape has to outlive the scenes it serves.
void RideTape::sceneHooks(World& world) {
    if (mode_ == Mode::Replay) rideRecordingInScenes(world, recording_);
}

bool optionsForRecording(const replay::Recording& r, const std::string& file, Options& run, std::string& error) {
    const replay::Header& h = r.header;
    if (!parseAll(h.settings, parseSetting, file + ": the settings", run.settings, error)) return false;
    // Placed after the recorded settings: if they are written in order, the header's map and kind
    // have the last word.
    run.settings.push_back({std::string(profile::keys::mapacode.name), h.map});
    run.settings.push_back({std::string(profile::keys::numbie.name), h.kind});
    run.seed = h.seed;
    run.seedGiven = true;
    if (h.dt > 0) run.dt = h.dt;
    // The autopilot's presses are among the recorded inputs, so leaving it on in a verify run
    // would press twice.
    run.autopilot = false;
    run.inputs.clear();
    return true;
}

void rideRecordingInScenes(World& world, const replay::Recording& r) {
    world.addSceneHook([&r](World& w) {
        MotoController* mc = ownVehicle(w);
        if (!mc) return;
        Node& root = *mc->node().root();
        parkAsRemoteCopy(root);
        auto* player = root.addComponent<replay::RecordingPlayer>();
        player->recording = &r;
        // The scene loads at its ride's time 0, as the recorded ride's did.
        player->startedAt = w.time().time;
    });
}

// Gives a path its number, adding the path on first use, so events hold a short index instead of
// the text. The number is a position in the list, so the order must not change once an event
// refers to it.
std::uint16_t RideTape::control(const std::string& path) {
    std::size_t c = 0;
    while (c < recording_.controls.size() && recording_.controls[c] != path) ++c;
    if (c == recording_.controls.size()) recording_.controls.push_back(path);
    return std::uint16_t(c);
}

void RideTape::delivered(Node& node, const PointerEvent& e, bool down) {
    // Presses outside the autopilot's turn are left out: the input script is stored as text in the
    // header, and a verify run would otherwise make its presses twice.
    if (!watching_) return;
    World& world = *node.world();
    recording_.inputs.push_back({std::uint32_t(frame_), down ? replay::InputEvent::Kind::Down : replay::InputEvent::Kind::Up,
                                 control(controlPath(world, node)), e.pointerId, 0});
}

void RideTape::beforePilot(World& world, long frame) {
    frame_ = frame;
    if (mode_ == Mode::Record) {
        watching_ = true;
        world.setService<PointerWatch>(this);
        Joystick* stick = stickOf(world);
        stickBefore_ = stick ? stick->value().x : 0;
        return;
    }
    if (mode_ != Mode::Verify) return;
    // The autopilot's presses, at the frames it made them, in its order.
    for (; nextInput_ < recording_.inputs.size() && recording_.inputs[nextInput_].frame <= frame; ++nextInput_) {
        const replay::InputEvent& in = recording_.inputs[nextInput_];
        // Events lie in frame order, as they were appended. One whose frame has already gone by is
        // dropped instead of being pressed late.
        if (in.frame < frame) continue;
        if (in.kind == replay::InputEvent::Kind::Joystick) {
            if (Joystick* stick = stickOf(world)) stick->setValue({in.value, stick->vertical()});
            continue;
        }
        Node* n = findControl(world, recording_.controls[in.control]);
        if (!n) continue;
        PointerEvent e;
        e.pointerId = in.pointer;
        if (in.kind == replay::InputEvent::Kind::Down) ui::pointerDown(*n, e);
        else ui::pointerUp(*n, e);
    }
}

void RideTape::afterPilot(World& world) {
    if (mode_ != Mode::Record) return;
    watching_ = false;
    world.setService<PointerWatch>(nullptr);
    Joystick* stick = stickOf(world);
    // A joystick move is found by comparing with the value beforePilot kept; an unchanged stick
    // adds no event.
    if (stick && stick->value().x != stickBefore_) {
        recording_.inputs.push_back(
            {std::uint32_t(frame_), replay::InputEvent::Kind::Joystick, control("stick"), 0, stick->value().x});
    }
}

void RideTape::noteLaps(World& world) {
    LapTimer* timer = world.findObjectOfType<LapTimer>();
    // A different timer has its own lap count, so the number of laps seen starts over with it.
    if (timer != laps_.get()) {
        laps_ = timer;
        lapsSeen_ = 0;
    }
    for (; timer && lapsSeen_ < timer->laps(); ++lapsSeen_) recording_.header.laps.push_back(timer->lastLap());
}

bool RideTape::afterFrame(World& world, long, std::string& report) {
    MotoController* mc = riddenVehicle(world);
    if (!mc) return true;
    const double now = world.time().time;
    if (mode_ == Mode::Replay) return true;
    recorder_.sample(now, *mc);
    if (mode_ == Mode::Record) {
        noteLaps(world);
        return true;
    }
    // compared_ lives on between frames, so a pose is checked as soon as both sides have it. It
    // moves on past equal poses only, and finish relies on that.
    for (; compared_ < recorder_.ring.size() && compared_ < recording_.frames.size(); ++compared_) {
        const replay::PoseFrame& sim = recorder_.ring.at(compared_);
        const replay::PoseFrame& rec = recording_.frames[compared_];
        if (sim == rec) continue;
        char line[200];
        // Pose times count ten-thousandths of a second: 12500 after a start at 0.5 s prints as
        // 1.750. The distance can read 0.0000, since the comparison is not limited to position.
        std::snprintf(line, sizeof line, "%s: frame %zu (t=%.3f s) differs: the simulation is %.4f m from the recorded pose%s",
                      file_.c_str(), compared_, recording_.header.startTime + rec.time / 10000.0, distance(sim, rec),
                      sim.flags != rec.flags ? ", crashed where it was not or the other way" : "");
        report = line;
        return false;
    }
    return true;
}

// Returns 0 when done, 1 when recorded poses remain unmatched and 2 when the recording cannot be
// written.
int RideTape::finish(World& world, std::ostream& out, std::ostream& err) {
    if (mode_ == Mode::Replay) return 0;
    if (mode_ == Mode::Verify) {
        if (compared_ < recording_.frames.size()) {
            out << file_ << ": the simulation ended after " << compared_ << " of " << recording_.frames.size()
                << " recorded frames\n";
            return 1;
        }
        out << file_ << ": " << compared_ << " frames, no difference\n";
        return 0;
    }
    // open stored the settings, script and frame length; the rest of the header waits until the
    // first sample's time and the last frame number are known.
    replay::Header& h = recording_.header;
    h.gameVersion = replay::gameVersion();
    h.map = profile::keys::mapacode.get(world.profile());
    h.kind = profile::keys::numbie.get(world.profile());
    h.appearance = appearanceRecord(world.profile());
    h.date = std::int64_t(std::time(nullptr));
    h.startTime = recorder_.startTime();
    h.seed = world.random().seed();
    h.runFrames = std::uint32_t(frame_);
    recorder_.ring.copyTo(recording_.frames);
    std::string error;
    if (!replay::writeRecording(file_, recording_, error)) {
        err << "dirtline-run: " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace dl::app
