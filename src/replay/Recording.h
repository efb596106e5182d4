#pragma once
// A recorded ride as the game keeps and shares it: a header (who rode what, where, when, the lap
// times) and pose frames at 20 Hz, quantised, with the inputs and seed that re-run it on the same
// build. States, not inputs, are what a replay and a ghost ride: they survive another build.
//
// The file: 8 bytes of magic, the format version (16-bit little-endian), then one zstd frame.
// Inside, the frames are stored field by field, each value as its difference from what the
// previous two frames predict, so a steady ride is mostly small numbers the compressor folds.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"

namespace dl::replay {

inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr int kFrameRate = 20;
inline constexpr double kFrameInterval = 1.0 / kFrameRate;
// A frame's parts, relative to the body: front wheel, rear wheel, a quad's second front wheel,
// the handlebar. The rider's bones are not kept: the rider's rig poses them after these.
inline constexpr int kParts = 4;
// Four hours at 20 Hz: the most frames a file may hold.
inline constexpr std::uint32_t kMaxFrames = 4 * 3600 * kFrameRate;

// One pose sample, quantised: what the file holds and what a recorder's ring keeps.
struct PoseFrame {
    std::int32_t time = 0;    // tenths of a millisecond after the header's start time
    std::int32_t pos[3] = {};  // the body's world position in millimetres
    std::int16_t rot[4] = {};  // the body's rotation x, y, z, w times 32767, on the previous frame's side
    struct Part {
        std::int16_t pos[3] = {};   // millimetres in the body's frame
        std::uint8_t turn[3] = {};  // Euler angles relative to the body, in 256ths of a turn
    } parts[kParts];
    std::uint8_t flags = 0;
    static constexpr std::uint8_t kCrashed = 1;
    bool operator==(const PoseFrame&) const;
};

struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation = identityQuat();
};
// A frame read back: the body in world space, each part relative to the body.
struct FramePose {
    double time = 0;  // the World's scaled time
    Pose body;
    Pose parts[kParts];
    bool crashed = false;
};

// A control the runner's autopilot pressed, let go of or moved, before frame `frame` ran.
struct InputEvent {
    enum class Kind : std::uint8_t { Down, Up, Joystick };
    std::uint32_t frame = 0;    // the runner's frame count, from 1
    Kind kind = Kind::Down;
    std::uint16_t control = 0;  // into Recording::controls
    std::int32_t pointer = 0;
    float value = 0;            // Joystick: the stick's x
};

struct AppearanceValue {
    std::string key;  // the appearance record's key ("Material", "Rvh")
    std::variant<int, float> value;
};

struct Header {
    std::string gameVersion;
    int map = 0;       // "mapacode"
    std::string kind;  // "numbie"
    std::vector<AppearanceValue> appearance;
    std::int64_t date = 0;     // seconds since 1970, UTC
    std::vector<float> laps;   // completed laps, seconds each
    double startTime = 0;      // the World's scaled time at frame 0
    std::uint32_t seed = 0;
    float dt = 0;              // the runner's frame length; 0 when ridden in the window
    std::uint32_t runFrames = 0;         // the runner's frames
    std::vector<std::string> settings;   // the runner's --set KEY=VALUE, in order
    std::vector<std::string> script;     // the runner's --input T:ACTION, in order
};

struct Recording {
    Header header;
    std::vector<PoseFrame> frames;
    std::vector<std::string> controls;  // node paths the inputs name
    std::vector<InputEvent> inputs;

    // Seconds from the first frame to the last.
    double length() const;
    // The pose at World time t, glided between the frames either side (held before the first
    // and after the last). Needs at least one frame.
    FramePose poseAt(double t) const;
    FramePose pose(std::size_t frame) const;
};

// The file's bytes.
std::vector<std::uint8_t> encode(const Recording& r);
// False with `why` (one reason, no file name) for a file that is not a recording, is of another
// format version, is cut short or is damaged.
bool decode(std::span<const std::uint8_t> bytes, Recording& out, std::string& why);
// The same for what the zstd frame holds, once unpacked (the fuzzer reaches it past the checksum).
bool decodeContent(std::span<const std::uint8_t> inside, Recording& out, std::string& why);

// Reads and decodes; `error` is one line, "FILE: reason".
bool readRecording(const std::filesystem::path& file, Recording& out, std::string& error);
// Writes beside the destination, then renames over it, so a crash leaves the old file or the new.
bool writeRecording(const std::filesystem::path& file, const Recording& r, std::string& error);

// This build's version, as headers record it.
const char* gameVersion();

// Quantising and back.
PoseFrame::Part quantisePart(const Pose& relative);
Pose partPose(const PoseFrame::Part& p);
void quantiseBody(const Pose& body, const std::int16_t* previousRot, PoseFrame& out);
Pose bodyPose(const PoseFrame& f);
std::int32_t timeTicks(double secondsAfterStart);

// Normalised linear interpolation along the shorter arc.
Quat glideRotation(const Quat& from, const Quat& to, float t);

}  // namespace dl::replay
