/*
 * Turns poses into the whole numbers a PoseFrame holds and back, finds the pose at a given time,
 * and moves recordings between memory and disk. Quantising loses a little: a position keeps
 * millimetres, a part's angle steps of about 1.4 degrees. Playback goes from poseAt through a
 * search on frame times to pose, which unpacks one frame, and glides between two such poses. The
 * search needs the frames in time order. Reading and writing leave the byte layout to decode and
 * encode.
 */
#include "replay/Recording.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace dl::replay {

namespace {
constexpr double kTicksPerSecond = 10000;

// A pose gone to NaN (a body thrown off the world) is kept as 0, not as whatever the cast makes.
std::int32_t clampInt32(double v) {
    if (!std::isfinite(v)) return 0;
    // Clamped before the cast, since casting a double outside the integer's range is undefined. As
    // time ticks the upper limit is about 59 hours.
    return static_cast<std::int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}
// In millimetres this holds a part within about 32.7 m of the body; one 40 m away is kept at
// 32767.
std::int16_t clampInt16(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
}

std::uint8_t turnOf(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    // Whole turns fall away in the mask, also for negative angles: -90 degrees gives -64, kept as
    // 192, and 359.5 rounds to 256, kept as 0.
    const double t = std::round(double(degrees) / 360.0 * 256.0);
    return static_cast<std::uint8_t>(static_cast<long long>(t) & 0xff);
}
}  // namespace

bool PoseFrame::operator==(const PoseFrame& o) const {
    if (time != o.time || flags != o.flags || !std::equal(pos, pos + 3, o.pos) || !std::equal(rot, rot + 4, o.rot))
        return false;
    for (int i = 0; i < kParts; ++i)
        if (!std::equal(parts[i].pos, parts[i].pos + 3, o.parts[i].pos) ||
            !std::equal(parts[i].turn, parts[i].turn + 3, o.parts[i].turn))
            return false;
    return true;
}

const char* gameVersion() { return DIRTLINE_VERSION; }

std::int32_t timeTicks(double secondsAfterStart) { return clampInt32(secondsAfterStart * kTicksPerSecond); }

PoseFrame::Part quantisePart(const Pose& relative) {
    PoseFrame::Part p;
    for (int i = 0; i < 3; ++i) p.pos[i] = clampInt16(double(relative.position[i]) * 1000.0);
    const Vec3 e = eulerAngles(relative.rotation);
    for (int i = 0; i < 3; ++i) p.turn[i] = turnOf(e[i]);
    return p;
}

Pose partPose(const PoseFrame::Part& p) {
    Pose out;
    out.position = Vec3(p.pos[0], p.pos[1], p.pos[2]) * 0.001f;
    out.rotation = quatFromEuler(Vec3(p.turn[0], p.turn[1], p.turn[2]) * (360.0f / 256.0f));
    return out;
}

// `previousRot` is the last frame's packed x, y, z, w, or null for a first frame. Its scale of
// 32767 does no harm, as only the sign of the dot product is used.
void quantiseBody(const Pose& body, const std::int16_t* previousRot, PoseFrame& out) {
    for (int i = 0; i < 3; ++i) out.pos[i] = clampInt32(double(body.position[i]) * 1000.0);
    Quat q = glm::normalize(body.rotation);
    // q and -q are one rotation: keep the side nearer the last frame, so the differences stay small.
    if (previousRot) {
        const float dot = q.x * previousRot[0] + q.y * previousRot[1] + q.z * previousRot[2] + q.w * previousRot[3];
        if (dot < 0) q = -q;
    }
    const float c[4] = {q.x, q.y, q.z, q.w};
    for (int i = 0; i < 4; ++i) out.rot[i] = clampInt16(double(c[i]) * 32767.0);
}

Pose bodyPose(const PoseFrame& f) {
    Pose out;
    out.position = Vec3(double(f.pos[0]) * 0.001, double(f.pos[1]) * 0.001, double(f.pos[2]) * 0.001);
    // The quaternion's constructor takes w first, while the frame stores it last.
    const Quat q(f.rot[3] / 32767.0f, f.rot[0] / 32767.0f, f.rot[1] / 32767.0f, f.rot[2] / 32767.0f);
    const float n = glm::length(q);
    // Dividing by the length takes out the rounding error. A NaN rotation was packed as four
    // zeros, which have no direction, so it comes back as the identity.
    out.rotation = n > 1e-6f ? q / n : identityQuat();
    return out;
}

Quat glideRotation(const Quat& from, const Quat& to, float t) {
    // With the nearer sign chosen, two unit quaternions can't cancel out halfway, so the blend
    // always has a length to normalise.
    const Quat end = glm::dot(from, to) < 0 ? -to : to;
    return glm::normalize(from * (1 - t) + end * t);
}

double Recording::length() const {
    return frames.size() < 2 ? 0.0 : double(frames.back().time - frames.front().time) / kTicksPerSecond;
}

// The index isn't checked: it has to be below frames.size().
FramePose Recording::pose(std::size_t i) const {
    const PoseFrame& f = frames[i];
    FramePose p;
    p.time = header.startTime + double(f.time) / kTicksPerSecond;
    p.body = bodyPose(f);
    for (int k = 0; k < kParts; ++k) p.parts[k] = partPose(f.parts[k]);
    p.crashed = f.flags & PoseFrame::kCrashed;
    return p;
}

FramePose Recording::poseAt(double t) const {
    const std::int32_t ticks = timeTicks(t - header.startTime);
    // Finds the first frame strictly later than t, so among equal times the last one becomes the
    // left side. With frames at 0, 500 and 1000 ticks, 0.075 s after the start is 750: `later` is
    // frame 2, i is 1 and the glide is half way.
    const auto later = std::upper_bound(frames.begin(), frames.end(), ticks,
                                        [](std::int32_t v, const PoseFrame& f) { return v < f.time; });
    if (later == frames.begin()) return pose(0);
    if (later == frames.end()) return pose(frames.size() - 1);
    const std::size_t i = std::size_t(later - frames.begin()) - 1;
    // Within the file's clock resolution of a frame is that frame: a glide across a jump (the
    // way back) would be off by its share of it.
    if (frames[i].time == ticks) return pose(i);
    // The earlier pose is changed in place, so `crashed` stays as that frame had it until the next
    // frame is reached.
    FramePose a = pose(i);
    const FramePose b = pose(i + 1);
    const double span = b.time - a.time;
    const float f = span > 0 ? static_cast<float>(std::clamp((t - a.time) / span, 0.0, 1.0)) : 1.0f;
    a.time = t;
    a.body.position += (b.body.position - a.body.position) * f;
    a.body.rotation = glideRotation(a.body.rotation, b.body.rotation, f);
    for (int k = 0; k < kParts; ++k) {
        a.parts[k].position += (b.parts[k].position - a.parts[k].position) * f;
        a.parts[k].rotation = glideRotation(a.parts[k].rotation, b.parts[k].rotation, f);
    }
    return a;
}

// `out` is meaningful only after true.
bool readRecording(const std::filesystem::path& file, Recording& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string why;
    if (!decode(bytes, out, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return true;
}

bool writeRecording(const std::filesystem::path& file, const Recording& r, std::string& error) {
    const std::vector<std::uint8_t> bytes = encode(r);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, which Windows can refuse for an
        // open file. A failed open shows up in the same test as a failed write, and the flush
        // brings out errors still held in the buffer.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            error = temp.string() + ": cannot be written";
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built first, because the remove below overwrites ec.
        error = file.string() + ": cannot be replaced (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace dl::replay
