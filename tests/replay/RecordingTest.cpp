// The ride recording's file: what goes in comes back within a centimetre, and what is not a
// whole recording of this format version is refused with one line naming the file and why.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "replay/PoseRecorder.h"
#include "replay/Recording.h"

namespace dl::replay {
namespace {

// A ride along a climbing curve that rolls and spins its wheels, with a jump in the middle (the
// way back), and a header and inputs of every kind.
Recording sampleRide(int frames) {
    // The same frame count gives the same ride each time. The round trip test repeats the position
    // and rotation formulas as its truth, so a change to them here must be made there too.
    Recording r;
    r.header.gameVersion = "0.1.0";
    r.header.map = 6;
    r.header.kind = "SMX";
    r.header.appearance = {{"Material", 3}, {"Rvh", 0.25f}};
    r.header.date = 1767225600;
    r.header.laps = {61.25f, 59.5f};
    r.header.startTime = 1.0 / 60;
    r.header.seed = 12345;
    r.header.dt = 1.0f / 60;
    r.header.runFrames = 7200;
    r.header.settings = {"mapacode=6"};
    r.header.script = {"0:press forward"};
    r.controls = {"@/Controls/forward", "stick"};
    // The third value lines up with r.controls: 0 for the two forward events, 1 for the stick.
    r.inputs = {{1, InputEvent::Kind::Down, 0, 400, 0},
                {90, InputEvent::Kind::Up, 0, 400, 0},
                {91, InputEvent::Kind::Joystick, 1, 0, -0.5f}};
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) * float(kFrameInterval);
        Pose body;
        // Past the middle, x shifts by 40 at once: with 2400 frames, from frame 1201 on. The
        // format must hold such a leap as well as small steps.
        body.position = Vec3(200 * std::sin(t * 0.05f), 3 + std::sin(t), 18 * t) + (i > frames / 2 ? Vec3(40, 0, 0) : Vec3(0));
        body.rotation = quatFromEuler(10 * std::sin(t), t * 20, 30 * std::sin(t * 0.7f));
        PoseFrame f;
        f.time = timeTicks(double(i) * kFrameInterval);
        // Each body is quantised with the rotation of the frame before it, and the first has none,
        // so frames must be made in order.
        quantiseBody(body, i ? r.frames.back().rot : nullptr, f);
        for (int k = 0; k < kParts; ++k)
            f.parts[k] = quantisePart({Vec3(0, 0.3f + 0.01f * std::sin(t * 3), 0.7f * float(k)),
                                       quatFromEuler(t * 3000 + 40 * float(k), 5 * float(k), 0)});
        // Frames 0, 200, 400 and so on carry the crash flag, so the flags vary along the ride.
        f.flags = i % 200 == 0 ? PoseFrame::kCrashed : 0;
        r.frames.push_back(f);
    }
    return r;
}

std::filesystem::path scratch(const char* name) {
    // The process ID keeps runs at the same time from using each other's files.
    return std::filesystem::temp_directory_path() / ("dl-rec-" + std::to_string(getpid()) + "-" + name);
}

void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& b) {
    // The stream is a temporary, so it is flushed and closed when this statement ends, and the
    // file is whole before anyone reads it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

TEST(Recording, RoundTripKeepsEveryFieldAndPosesWithinACentimetre) {
    const Recording in = sampleRide(2400);
    const auto file = scratch("round.rec");
    std::string error;
    ASSERT_TRUE(writeRecording(file, in, error)) << error;
    Recording out;
    ASSERT_TRUE(readRecording(file, out, error)) << error;
    std::filesystem::remove(file);
    EXPECT_EQ(out.header.gameVersion, "0.1.0");
    EXPECT_EQ(out.header.map, 6);
    EXPECT_EQ(out.header.kind, "SMX");
    ASSERT_EQ(out.header.appearance.size(), 2u);
    // std::get throws when the variant holds another type, so these two lines also check that the
    // integer and the float kept their types.
    EXPECT_EQ(std::get<int>(out.header.appearance[0].value), 3);
    EXPECT_EQ(std::get<float>(out.header.appearance[1].value), 0.25f);
    EXPECT_EQ(out.header.date, in.header.date);
    EXPECT_EQ(out.header.laps, in.header.laps);
    EXPECT_EQ(out.header.startTime, in.header.startTime);
    EXPECT_EQ(out.header.seed, 12345u);
    EXPECT_EQ(out.header.runFrames, 7200u);
    EXPECT_EQ(out.header.settings, in.header.settings);
    EXPECT_EQ(out.header.script, in.header.script);
    EXPECT_EQ(out.controls, in.controls);
    ASSERT_EQ(out.inputs.size(), 3u);
    EXPECT_EQ(out.inputs[1].frame, 90u);
    EXPECT_EQ(out.inputs[1].kind, InputEvent::Kind::Up);
    EXPECT_EQ(out.inputs[0].pointer, 400);
    EXPECT_EQ(out.inputs[2].value, -0.5f);
    ASSERT_EQ(out.frames.size(), in.frames.size());
    // The frames were quantised before writing, so they must come back exactly equal; what
    // quantising lost is measured against the true ride further down.
    for (std::size_t i = 0; i < in.frames.size(); ++i) ASSERT_TRUE(out.frames[i] == in.frames[i]) << "frame " << i;

    // And the quantised poses are where the ride was.
    for (std::size_t i = 0; i < out.frames.size(); i += 7) {
        const float t = float(i) * float(kFrameInterval);
        const Vec3 truth =
            Vec3(200 * std::sin(t * 0.05f), 3 + std::sin(t), 18 * t) + (i > out.frames.size() / 2 ? Vec3(40, 0, 0) : Vec3(0));
        const FramePose p = out.pose(i);
        EXPECT_LT(glm::length(p.body.position - truth), 0.01f) << "frame " << i;
        const Quat q = quatFromEuler(10 * std::sin(t), t * 20, 30 * std::sin(t * 0.7f));
        // q and -q are the same rotation, so the sign of the dot product is dropped. 0.99999
        // allows an error of about half a degree.
        EXPECT_GT(std::abs(glm::dot(p.body.rotation, q)), 0.99999f) << "frame " << i;
        EXPECT_NEAR(p.parts[1].position.z, 0.7f, 0.001f);
    }
}

TEST(Recording, GlidesBetweenFramesAndHoldsAtTheEnds) {
    const Recording r = sampleRide(40);
    // Frames 3 and 4 lie before the jump, which comes at frame 21 of 40, so halfway in time is
    // halfway along a small step. Times before the start give frame 0, and times past the end give
    // the last, 39.
    const FramePose a = r.pose(3), b = r.pose(4);
    const FramePose mid = r.poseAt((a.time + b.time) / 2);
    EXPECT_LT(glm::length(mid.body.position - (a.body.position + b.body.position) * 0.5f), 1e-4f);
    EXPECT_LT(glm::length(r.poseAt(-5).body.position - r.pose(0).body.position), 1e-6f);
    EXPECT_LT(glm::length(r.poseAt(1e6).body.position - r.pose(39).body.position), 1e-6f);
}

TEST(Recording, TwoMinutesStayUnderThirtyKilobytesAMinute) {
    // A smooth ride's frames alone; the runner's real autopilot ride is measured in tests/app.
    EXPECT_LE(encode(sampleRide(2400)).size(), 60u * 1024u);
}

TEST(Recording, RefusesWhatIsNotAWholeRecordingOfThisVersion) {
    const std::vector<std::uint8_t> good = encode(sampleRide(600));
    const auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + long(n)); };
    std::vector<std::uint8_t> otherVersion = good;
    // Byte 8 is the first after the eight bytes of magic and holds the version. The reader must
    // name the version as the reason and not just call the file damaged.
    otherVersion[8] = 2;
    std::vector<std::uint8_t> flipped = good;
    // Flips one bit and keeps the length, so only a check of the content can notice it.
    flipped[good.size() / 2] ^= 0x40;
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    const std::string text = "{\"frame\":1}";
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a Dirtline ride recording"},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end()), "not a Dirtline ride recording"},
        {"magic only", cut(8), "truncated"},
        {"cut in the frames", cut(good.size() / 2), "truncated"},
        {"last byte gone", cut(good.size() - 1), "truncated"},
        {"format version 2", otherVersion, "format version 2, this build reads version 1"},
        {"a byte flipped", flipped, "damaged"},
        {"a byte after the end", longer, "damaged"},
    };
    for (const auto& c : cases) {
        const auto file = scratch("bad.rec");
        writeBytes(file, c.bytes);
        Recording r;
        std::string error;
        EXPECT_FALSE(readRecording(file, r, error)) << c.what;
        // rfind limited to position 0 tests whether the message starts with the file's path.
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        // A refused file must not leave half-read frames in the caller's recording.
        EXPECT_TRUE(r.frames.empty()) << c.what;
        std::filesystem::remove(file);
    }
    Recording r;
    std::string error;
    EXPECT_FALSE(readRecording(scratch("missing.rec"), r, error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

TEST(PoseRing, KeepsTheNewestFramesOldestFirst) {
    PoseRing ring(3);
    // Five frames go into room for three, so times 0 and 1 are dropped and 2, 3 and 4 stay, with
    // index 0 the oldest.
    for (int i = 0; i < 5; ++i) {
        PoseFrame f;
        f.time = i;
        ring.push(f);
    }
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring.at(0).time, 2);
    EXPECT_EQ(ring.back().time, 4);
    std::vector<PoseFrame> out;
    ring.copyTo(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].time, 3);
}

}  // namespace
}  // namespace dl::replay
