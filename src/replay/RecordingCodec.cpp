// The recording's bytes: the header and the frames, field by field, as predicted differences.
#include <cmath>
#include <cstring>

#include "platform/compress/Compress.h"
#include "replay/Recording.h"

namespace dl::replay {

namespace {

constexpr char kMagic[8] = {'D', 'L', 'R', 'I', 'D', 'E', '\x1a', '\n'};
// The magic has no terminating zero, so sizeof is exactly 8; with the two version bytes the
// compressed part starts at byte 10.
constexpr std::size_t kPrefix = sizeof kMagic + 2;
constexpr std::size_t kMaxInside = 64u << 20;
// The reader holds every count and text length to these before it makes room for them. A recording
// has to stay within them to be read back.
constexpr std::uint32_t kMaxStrings = 4096, kMaxText = 4096, kMaxInputs = 4u << 20;

// Frame fields as columns: the time, the body's position and rotation, each part's position and
// turn, the flags.
constexpr int kColumns = 1 + 3 + 4 + kParts * 6 + 1;

// Columns run 0 for the time, 1 to 3 position, 4 to 7 rotation, 8 to 31 the parts at six each, and
// 32 the flags. Column 21 is 13 past the first part column: 13 / 6 is part 2 and 13 % 6 is 1, so
// it is that part's pos[1].
std::int64_t field(const PoseFrame& f, int c) {
    if (c == 0) return f.time;
    if (c < 4) return f.pos[c - 1];
    if (c < 8) return f.rot[c - 4];
    if (c < 8 + kParts * 6) {
        const PoseFrame::Part& p = f.parts[(c - 8) / 6];
        const int k = (c - 8) % 6;
        return k < 3 ? p.pos[k] : p.turn[k - 3];
    }
    return f.flags;
}

// Has to map columns exactly as field does, or values land in other fields. The casts narrow to
// the field's width, and later predictions read the narrowed value.
void setField(PoseFrame& f, int c, std::int64_t v) {
    if (c == 0) f.time = std::int32_t(v);
    else if (c < 4) f.pos[c - 1] = std::int32_t(v);
    else if (c < 8) f.rot[c - 4] = std::int16_t(v);
    else if (c < 8 + kParts * 6) {
        PoseFrame::Part& p = f.parts[(c - 8) / 6];
        const int k = (c - 8) % 6;
        if (k < 3) p.pos[k] = std::int16_t(v);
        else p.turn[k - 3] = std::uint8_t(v);
    } else f.flags = std::uint8_t(v);
}

// The turns wrap round a byte; the flags are not a motion, so they are kept as they are.
bool wraps(int c) { return c >= 8 && c < 8 + kParts * 6 && (c - 8) % 6 >= 3; }
bool predicted(int c) { return c != kColumns - 1; }

// Frame 0 is predicted as 0, frame 1 as a repeat of frame 0, and later ones as going on at the
// same rate. Times 0, 500, 1000, 1500 are thus stored as 0, 500, 0, 0. Flags are predicted as the
// previous frame's, so 0, 1, 1, 0 is stored as 0, 1, 0, -1. It reads only earlier frames of the
// same column, which is what lets the decoder repeat it.
std::int64_t prediction(const std::vector<PoseFrame>& frames, std::size_t i, int c) {
    if (!predicted(c) || i == 0) return i == 0 ? 0 : field(frames[i - 1], c);
    const std::int64_t a = field(frames[i - 1], c);
    if (i == 1) return a;
    return 2 * a - field(frames[i - 2], c);
}

// Brings a difference between turns into -128 to 127, the short way round. From a predicted 250 to
// 4 is -246, which becomes 10; the decoder adds 250 and 10 and masks 260 back to 4.
std::int64_t wrapByte(std::int64_t v) {
    v &= 0xff;
    return v >= 128 ? v - 256 : v;
}

// Appends values with no tags or names between them, so the order of calls is the format: Reader
// has to make the matching calls in the same order.
class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(std::uint8_t(v | 0x80));
            v >>= 7;
        }
        u8(std::uint8_t(v));
    }
    // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negatives
    // stay one byte; as plain 64-bit values they would take ten.
    void signedVarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    // Floats as their bits, little-endian.
    template <class F, class U>
    void fixed(F v) {
        U u;
        std::memcpy(&u, &v, sizeof u);
        for (std::size_t i = 0; i < sizeof u; ++i) u8(std::uint8_t(u >> (8 * i)));
    }
    void f32(float v) { fixed<float, std::uint32_t>(v); }
    void f64(double v) { fixed<double, std::uint64_t>(v); }
    void text(const std::string& s) {
        varint(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void texts(const std::vector<std::string>& list) {
        varint(list.size());
        for (const auto& s : list) text(s);
    }
};

// Every read checks the bytes left; the first one short names what it was reading.
class Reader {
public:
    // Only a view is kept, so the bytes have to outlive the reader.
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    std::string failure;
    bool ok() const { return failure.empty(); }
    // Keeps the first reason and ignores later ones. It returns false so that a caller can report
    // and leave in one statement.
    bool fail(const std::string& what) {
        if (failure.empty()) failure = what;
        return false;
    }
    bool u8(std::uint8_t& v, const char* what) {
        if (at_ >= b_.size()) return fail(std::string("damaged: it ends inside ") + what);
        v = b_[at_++];
        return true;
    }
    bool varint(std::uint64_t& v, const char* what) {
        v = 0;
        // At most ten bytes are taken, at shifts 0 to 63; if the tenth still says more follow, the
        // value is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t byte = 0;
            if (!u8(byte, what)) return false;
            v |= std::uint64_t(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return true;
        }
        return fail(std::string("damaged: ") + what + " is not a number");
    }
    // Callers resize by the count they get, so the limit is tested here, before a damaged number
    // can ask for huge memory.
    bool count(std::uint64_t& v, std::uint64_t most, const char* what) {
        if (!varint(v, what)) return false;
        if (v > most) return fail(std::string(what) + ": " + std::to_string(v) + " is more than " + std::to_string(most));
        return true;
    }
    bool signedVarint(std::int64_t& v, const char* what) {
        std::uint64_t u = 0;
        if (!varint(u, what)) return false;
        // Undoes the writer's folding: 3 gives 1 ^ -1, which is -2.
        v = std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
        return true;
    }
    template <class F, class U>
    bool fixed(F& v, const char* what) {
        U u = 0;
        for (std::size_t i = 0; i < sizeof u; ++i) {
            std::uint8_t byte = 0;
            if (!u8(byte, what)) return false;
            u |= U(byte) << (8 * i);
        }
        std::memcpy(&v, &u, sizeof u);
        // Infinities and NaN stop here, so later range tests on floats can use plain comparisons.
        if (!std::isfinite(v)) return fail(std::string(what) + ": not a finite number");
        return true;
    }
    bool f32(float& v, const char* what) { return fixed<float, std::uint32_t>(v, what); }
    bool f64(double& v, const char* what) { return fixed<double, std::uint64_t>(v, what); }
    bool text(std::string& s, const char* what) {
        std::uint64_t n = 0;
        if (!count(n, kMaxText, what)) return false;
        // at_ never passes the end, so this subtraction can't wrap, whereas at_ + n could in
        // principle.
        if (b_.size() - at_ < n) return fail(std::string("damaged: it ends inside ") + what);
        s.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
        at_ += n;
        return true;
    }
    bool texts(std::vector<std::string>& list, const char* what) {
        std::uint64_t n = 0;
        if (!count(n, kMaxStrings, what)) return false;
        list.resize(n);
        for (auto& s : list)
            if (!text(s, what)) return false;
        return true;
    }
    bool atEnd() const { return at_ == b_.size(); }

private:
    std::span<const std::uint8_t> b_;
    std::size_t at_ = 0;
};

// The order here is the format and readHeader follows it step by step. A field added, dropped or
// moved has to change in both, and needs a new kFormatVersion so that older files aren't misread.
void writeHeader(Writer& w, const Header& h) {
    w.text(h.gameVersion);
    w.signedVarint(h.map);
    w.text(h.kind);
    w.varint(h.appearance.size());
    for (const AppearanceValue& a : h.appearance) {
        w.text(a.key);
        // A type byte goes before each value, 0 for an int and 1 for a float, as the two are
        // stored in different ways.
        if (const int* i = std::get_if<int>(&a.value)) {
            w.u8(0);
            w.signedVarint(*i);
        } else {
            w.u8(1);
            w.f32(std::get<float>(a.value));
        }
    }
    w.signedVarint(h.date);
    w.varint(h.laps.size());
    for (float lap : h.laps) w.f32(lap);
    w.f64(h.startTime);
    w.varint(h.seed);
    w.f32(h.dt);
    w.varint(h.runFrames);
    w.texts(h.settings);
    w.texts(h.script);
}

bool readHeader(Reader& r, Header& h) {
    std::int64_t map = 0, date = 0;
    std::uint64_t n = 0, seed = 0, runFrames = 0;
    // The chain reads left to right and stops at the first failure, so the order of the operands
    // is the order of the bytes.
    if (!r.text(h.gameVersion, "the game version") || !r.signedVarint(map, "the map") ||
        !r.text(h.kind, "the vehicle kind") || !r.count(n, kMaxStrings, "the appearance record"))
        return false;
    // Read as 64 bits and tested before the cast, which would otherwise turn an out-of-range
    // number into some other map.
    if (map < -2147483648LL || map > 2147483647LL) return r.fail("the map: out of range");
    h.map = int(map);
    h.appearance.resize(n);
    for (AppearanceValue& a : h.appearance) {
        std::uint8_t type = 0;
        if (!r.text(a.key, "the appearance record") || !r.u8(type, "the appearance record")) return false;
        if (type == 0) {
            std::int64_t i = 0;
            if (!r.signedVarint(i, "the appearance record")) return false;
            if (i < -2147483648LL || i > 2147483647LL) return r.fail("the appearance record: a value out of range");
            a.value = int(i);
        } else if (type == 1) {
            float f = 0;
            if (!r.f32(f, "the appearance record")) return false;
            a.value = f;
        } else {
            return r.fail("the appearance record: a value of an unknown type");
        }
    }
    if (!r.signedVarint(date, "the date") || !r.count(n, kMaxStrings, "the lap times")) return false;
    h.date = date;
    h.laps.resize(n);
    for (float& lap : h.laps)
        if (!r.f32(lap, "the lap times")) return false;
    if (!r.f64(h.startTime, "the start time") || !r.count(seed, 0xffffffffu, "the seed") ||
        !r.f32(h.dt, "the frame length") || !r.count(runFrames, 0xffffffffu, "the runner's frames") ||
        !r.texts(h.settings, "the settings") || !r.texts(h.script, "the inputs' script"))
        return false;
    h.seed = std::uint32_t(seed);
    h.runFrames = std::uint32_t(runFrames);
    if (h.dt < 0 || h.dt > 1) return r.fail("the frame length: " + std::to_string(h.dt) + " s is not 0 to 1");
    return true;
}

}  // namespace

// Writes the header, the frame count, the frames, the control paths and then the inputs, and packs
// the whole. The frames go column by column, every frame's time first, then every frame's first
// coordinate, which puts like numbers side by side for the compressor.
std::vector<std::uint8_t> encode(const Recording& rec) {
    Writer w;
    writeHeader(w, rec.header);
    const std::vector<PoseFrame>& frames = rec.frames;
    w.varint(frames.size());
    for (int c = 0; c < kColumns; ++c)
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::int64_t d = field(frames[i], c) - prediction(frames, i, c);
            w.signedVarint(wraps(c) ? wrapByte(d) : d);
        }
    w.texts(rec.controls);
    w.varint(rec.inputs.size());
    std::uint32_t lastFrame = 0;
    for (const InputEvent& e : rec.inputs) {
        // Inputs are stored as steps from the one before, so they have to be in frame order:
        // frames 100, 100, 130 give 100, 0, 30. A step backwards would wrap round 32 bits, and
        // decodeContent refuses the sum.
        w.varint(e.frame - lastFrame);
        lastFrame = e.frame;
        w.u8(std::uint8_t(e.kind));
        w.varint(e.control);
        w.signedVarint(e.pointer);
        if (e.kind == InputEvent::Kind::Joystick) w.f32(e.value);
    }
    // The magic and version stay outside the compression, so decode can turn down a foreign file
    // or another version before unpacking anything.
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.push_back(std::uint8_t(kFormatVersion & 0xff));
    out.push_back(std::uint8_t(kFormatVersion >> 8));
    compress::pack(w.bytes, out);
    return out;
}

bool decode(std::span<const std::uint8_t> bytes, Recording& out, std::string& why) {
    out = {};
    // A file shorter than the magic is compared as far as it goes, so one cut after five right
    // bytes is called truncated, not foreign. An empty file matches nothing and counts as no
    // recording.
    const std::size_t magicSeen = std::min(bytes.size(), sizeof kMagic);
    if (bytes.empty() || std::memcmp(bytes.data(), kMagic, magicSeen) != 0) {
        why = "not a Dirtline ride recording";
        return false;
    }
    if (bytes.size() < kPrefix) {
        why = "truncated: it ends inside the file's opening bytes";
        return false;
    }
    const unsigned version = bytes[8] | (unsigned(bytes[9]) << 8);
    if (version != kFormatVersion) {
        why = "format version " + std::to_string(version) + ", this build reads version " +
              std::to_string(kFormatVersion);
        return false;
    }
    std::vector<std::uint8_t> inside;
    switch (compress::unpack(bytes.subspan(kPrefix), inside, kMaxInside)) {
        case compress::Unpack::Ok: break;
        case compress::Unpack::Truncated: why = "truncated: the compressed frames end early"; return false;
        case compress::Unpack::Damaged: why = "damaged: the compressed frames do not check out"; return false;
    }
    return decodeContent(inside, out, why);
}

// Reads in the order encode wrote, checking as it goes. Loops leave on the first failure, the
// reader keeps the reason, and the tests on r.ok() skip what is left.
bool decodeContent(std::span<const std::uint8_t> inside, Recording& out, std::string& why) {
    out = {};
    Reader r(inside);
    std::uint64_t n = 0;
    if (!readHeader(r, out.header) || !r.count(n, kMaxFrames, "the frames")) {
        why = r.failure;
        return false;
    }
    // At most kMaxFrames, 288000, by the count above. All frames exist from here on and are filled
    // one column at a time.
    out.frames.resize(n);
    for (int c = 0; c < kColumns && r.ok(); ++c)
        for (std::size_t i = 0; i < n; ++i) {
            std::int64_t d = 0;
            // The break leaves only this column; the outer loop's r.ok() ends the rest.
            if (!r.signedVarint(d, "the frames")) break;
            // Unsigned, so a damaged file's huge difference wraps rather than overflows.
            const auto v = std::int64_t(std::uint64_t(prediction(out.frames, i, c)) + std::uint64_t(d));
            // Stored before the next frame is read, because its prediction starts from this value.
            setField(out.frames[i], c, wraps(c) ? (v & 0xff) : v);
        }
    // poseAt searches the frames by time and needs them in order. Equal times are let through.
    for (std::size_t i = 1; i < n && r.ok(); ++i)
        if (out.frames[i].time < out.frames[i - 1].time) r.fail("the frames: frame " + std::to_string(i) + " goes back in time");
    if (r.ok() && r.texts(out.controls, "the controls") && r.count(n, kMaxInputs, "the inputs")) {
        out.inputs.resize(n);
        // Wider than the 32 bits a frame number may have, so a sum that is too big can be seen and
        // refused instead of wrapping to a small one.
        std::uint64_t frame = 0;
        for (InputEvent& e : out.inputs) {
            std::uint64_t step = 0, control = 0;
            std::uint8_t kind = 0;
            std::int64_t pointer = 0;
            if (!r.count(step, 0xffffffffu, "the inputs") || !r.u8(kind, "the inputs") || !r.varint(control, "the inputs") ||
                !r.signedVarint(pointer, "the inputs"))
                break;
            frame += step;
            // Tested before the casts below. There are at most kMaxStrings controls, so an index
            // that passes also fits in 16 bits.
            if (kind > 2 || control >= out.controls.size() || frame > 0xffffffffu || pointer < -2147483648LL ||
                pointer > 2147483647LL) {
                r.fail("the inputs: an input names no control, kind or frame this build knows");
                break;
            }
            e.frame = std::uint32_t(frame);
            e.kind = InputEvent::Kind(kind);
            e.control = std::uint16_t(control);
            e.pointer = std::int32_t(pointer);
            // Only a joystick event carries a value; the others keep the default 0.
            if (e.kind == InputEvent::Kind::Joystick && !r.f32(e.value, "the inputs")) break;
        }
    }
    if (r.ok() && !r.atEnd()) r.fail("damaged: bytes after the inputs");
    // Failures in the frames, controls or inputs all arrive here, and `out` is emptied so that a
    // half-read ride isn't handed back.
    if (!r.ok()) {
        why = r.failure;
        out = {};
        return false;
    }
    return true;
}

}  // namespace dl::replay
