/*
 * Encodes typed values as message bytes and decodes them again, checking types and sizes on the
 * way in. Writer appends to one buffer: begin lays down a two-byte header, and each write method
 * then puts a type tag before its value. Reader walks such bytes with a position, and the caller
 * must read values in the order they were written. Its first error sticks, so every read after a
 * failure fails too and a caller may check once at the end. Payloads and states come out as nested
 * readers over their own stretch of bytes.
 */
#include "platform/net/Wire.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace dl::net {

// There is no default case, so a number outside the enum leaves the switch and yields "?" instead
// of a null pointer.
const char* wireErrorName(WireError e) {
    switch (e) {
        case WireError::None: return "none";
        case WireError::Short: return "message too short";
        case WireError::UnknownType: return "unknown value type";
        case WireError::WrongType: return "value of another type";
        case WireError::TooLong: return "value over its size limit";
        case WireError::BadHeader: return "bad header";
        case WireError::NotFinite: return "a number that is not finite";
        case WireError::BadMask: return "a state delta's mask that marks nothing";
    }
    return "?";
}

// --- Writer ---

void Writer::begin(std::uint8_t op) {
    // Clearing first lets one Writer build message after message. The version goes before the op
    // because readHeader takes them in that order.
    bytes_.clear();
    bytes_.push_back(kProtocolVersion);
    bytes_.push_back(op);
}

void Writer::raw32(std::uint32_t v) {
    // Low byte first on any machine: 0x01020304 goes out as 04 03 02 01, and Reader::raw32 puts it
    // together the same way.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Writer::rawVarint(std::uint32_t v) {
    // Seven bits a byte, lowest first, with the top bit meaning that more follow. 300 goes out as
    // AC 02: its low seven bits are 0x2C, plus 0x80, then 300 >> 7 = 2. Values below 128 skip the
    // loop and take one byte.
    for (; v >= 0x80; v >>= 7) bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
    bytes_.push_back(static_cast<std::uint8_t>(v));
}

// Packs owner and count into one varint when the count is 1 to 15: owner 2, count 5 gives 2 * 16 +
// 5 = 37, a single byte. A zero in the low four bits says the count follows as its own varint, so
// owner 2, count 20 goes out as 32, then 20. That is why a count of 0 cannot be inlined.
void Writer::rawObjectId(std::uint32_t id) {
    const std::uint32_t owner = id / kObjectIdsPerOwner, count = id % kObjectIdsPerOwner;
    const bool inlined = count >= 1 && count <= 15;
    rawVarint(owner * 16 + (inlined ? count : 0));
    if (!inlined) rawVarint(count);
}

void Writer::rawString(std::string_view s) {
    raw32(static_cast<std::uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void Writer::writeInt32(std::int32_t v) {
    tag(ValueType::Int32);
    raw32(static_cast<std::uint32_t>(v));
}
void Writer::writeUInt32(std::uint32_t v) {
    tag(ValueType::UInt32);
    raw32(v);
}
void Writer::writeInt16(std::int16_t v) {
    tag(ValueType::Int16);
    auto u = static_cast<std::uint16_t>(v);
    bytes_.push_back(static_cast<std::uint8_t>(u));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
}
void Writer::writeUInt8(std::uint8_t v) {
    tag(ValueType::UInt8);
    bytes_.push_back(v);
}
void Writer::writeFloat(float v) {
    tag(ValueType::Float32);
    raw32(std::bit_cast<std::uint32_t>(v));
}
void Writer::writeBool(bool v) {
    tag(ValueType::Bool);
    bytes_.push_back(v ? 1 : 0);
}
void Writer::writeString(std::string_view s) {
    tag(ValueType::String);
    rawString(s);
}

void Writer::writeVector3(const Vec3& v) {
    tag(ValueType::Vector3);
    for (int i = 0; i < 3; ++i) raw32(std::bit_cast<std::uint32_t>(v[i]));
}

void Writer::writeQuaternion(const Quat& q) {
    tag(ValueType::Quaternion);
    for (float f : {q.x, q.y, q.z, q.w}) raw32(std::bit_cast<std::uint32_t>(f));
}

void Writer::writeTable(const PropertyTable& t) {
    tag(ValueType::Table);
    raw32(static_cast<std::uint32_t>(t.size()));
    for (const auto& [key, value] : t) {
        // The key carries no tag, since it can only be a string. The value needs one, because the
        // reader learns its type from nothing else.
        rawString(key);
        writeValue(value);
    }
}

void Writer::writeValue(const Value& v) {
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The branches compare exact types, so a bool or an int16 is not converted to an int32
            // and sent under the wrong tag. What matches no branch goes to writeQuaternion, so a
            // type added to Value needs a branch here and a case in Reader::readValue.
            if constexpr (std::is_same_v<T, std::int32_t>) writeInt32(x);
            else if constexpr (std::is_same_v<T, float>) writeFloat(x);
            else if constexpr (std::is_same_v<T, std::int16_t>) writeInt16(x);
            else if constexpr (std::is_same_v<T, bool>) writeBool(x);
            else if constexpr (std::is_same_v<T, std::string>) writeString(x);
            else if constexpr (std::is_same_v<T, Vec3>) writeVector3(x);
            else writeQuaternion(x);
        },
        v);
}

void Writer::writePayload(std::span<const std::uint8_t> body) {
    tag(ValueType::Payload);
    raw32(static_cast<std::uint32_t>(body.size()));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
}

// States use a varint length where writePayload spends four bytes: a body of up to 127 bytes costs
// one length byte.
void Writer::sizedBody(std::span<const std::uint8_t> body) {
    rawVarint(static_cast<std::uint32_t>(body.size()));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
}

void Writer::writeState(std::uint32_t id, std::span<const std::uint8_t> body) {
    tag(ValueType::State);
    rawObjectId(id);
    sizedBody(body);
}

void Writer::writeKeyState(std::uint32_t id, std::uint8_t key, std::span<const std::uint8_t> body) {
    tag(ValueType::KeyState);
    rawObjectId(id);
    bytes_.push_back(key);
    sizedBody(body);
}

// The delta must already be laid out as readDeltaState parses it: a groups byte, one mask per bit
// set in it, then one byte per bit set in the masks. A delta of any other shape would make the
// reader lose its place in all that follows.
void Writer::writeDeltaState(std::uint32_t id, std::uint8_t key, std::span<const std::uint8_t> delta) {
    tag(ValueType::DeltaState);
    rawObjectId(id);
    bytes_.push_back(key);
    bytes_.insert(bytes_.end(), delta.begin(), delta.end());
}

// --- Reader ---

bool Reader::fail(WireError e) {
    // Keeps the first error, since later ones are mostly its consequences. It returns false so
    // that a caller can fail and return in one statement.
    if (error_ == WireError::None) error_ = e;
    return false;
}

bool Reader::take(std::size_t n, const std::uint8_t*& at) {
    if (!ok()) return false;
    // Comparing with what remains, not adding n to the position, keeps a huge length from the wire
    // from overflowing the sum.
    if (remaining() < n) return fail(WireError::Short);
    at = bytes_.data() + pos_;
    pos_ += n;
    return true;
}

// Steps over the tag only when it is the wanted one; on failure the position stays on it. A tag
// outside the known range is reported apart from a known one in the wrong place.
bool Reader::expect(ValueType t) {
    if (!ok()) return false;
    if (atEnd()) return fail(WireError::Short);
    std::uint8_t got = bytes_[pos_];
    if (got < static_cast<std::uint8_t>(ValueType::Int32) || got > kLastValueType) return fail(WireError::UnknownType);
    if (got != static_cast<std::uint8_t>(t)) return fail(WireError::WrongType);
    // With relayedStates off, State and the types numbered after it are refused even when the
    // caller asks for them, which also covers skipValue.
    if (!limits_.relayedStates && got >= static_cast<std::uint8_t>(ValueType::State)) return fail(WireError::WrongType);
    ++pos_;
    return true;
}

bool Reader::raw32(std::uint32_t& v) {
    const std::uint8_t* p;
    if (!take(4, p)) return false;
    v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    return true;
}

bool Reader::rawVarint(std::uint32_t& v) {
    v = 0;
    // Five groups of seven bits hold 32; a sixth, or bits past the 32nd, is no number of ours.
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t* p;
        if (!take(1, p)) return false;
        // The fifth byte may hold only bits 28 to 31, its low four, so 0xFFFFFFFF ends in 0F. The
        // mask also catches the continuation bit, which ends any longer number here.
        if (shift == 28 && (*p & 0xf0) != 0) return fail(WireError::TooLong);
        v |= std::uint32_t(*p & 0x7f) << shift;
        if ((*p & 0x80) == 0) return true;
    }
    return fail(WireError::TooLong);
}

bool Reader::rawObjectId(std::uint32_t& id) {
    std::uint32_t head = 0, count = 0;
    if (!rawVarint(head)) return false;
    const std::uint32_t owner = head >> 4;
    count = head & 15;
    if (count == 0 && !rawVarint(count)) return false;
    // The division tests that owner * kObjectIdsPerOwner + count fits 32 bits without computing
    // it, as the product itself could wrap round to some other object's id.
    if (count >= kObjectIdsPerOwner || owner > (UINT32_MAX - count) / kObjectIdsPerOwner)
        return fail(WireError::TooLong);
    id = owner * kObjectIdsPerOwner + count;
    return true;
}

bool Reader::rawString(std::string& out, std::size_t limit) {
    std::uint32_t n;
    if (!raw32(n)) return false;
    // The limit is checked before the bytes are taken, and the string is filled only after that,
    // so a false length cannot cause a large allocation.
    if (n > limit) return fail(WireError::TooLong);
    const std::uint8_t* p;
    if (!take(n, p)) return false;
    out.assign(reinterpret_cast<const char*>(p), n);
    return true;
}

bool Reader::readHeader(std::uint8_t& op) {
    const std::uint8_t* p = nullptr;
    // The remaining check comes first because take would record Short, and the first error stays:
    // a cut-off header is to read as BadHeader.
    if (remaining() < 2 || !take(2, p)) return fail(WireError::BadHeader);
    if (p[0] != kProtocolVersion) return fail(WireError::BadHeader);
    op = p[1];
    return true;
}

bool Reader::readInt32(std::int32_t& out) {
    std::uint32_t v;
    if (!expect(ValueType::Int32) || !raw32(v)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool Reader::readUInt32(std::uint32_t& out) { return expect(ValueType::UInt32) && raw32(out); }

bool Reader::readInt16(std::int16_t& out) {
    const std::uint8_t* p;
    if (!expect(ValueType::Int16) || !take(2, p)) return false;
    out = static_cast<std::int16_t>(std::uint16_t(p[0]) | std::uint16_t(p[1]) << 8);
    return true;
}

bool Reader::readUInt8(std::uint8_t& out) {
    const std::uint8_t* p;
    if (!expect(ValueType::UInt8) || !take(1, p)) return false;
    out = p[0];
    return true;
}

bool Reader::finite(std::span<const float> values) {
    if (limits_.finiteOnly)
        for (float v : values)
            if (!std::isfinite(v)) return fail(WireError::NotFinite);
    return true;
}

bool Reader::readFloat(float& out) {
    std::uint32_t v;
    if (!expect(ValueType::Float32) || !raw32(v)) return false;
    out = std::bit_cast<float>(v);
    // Out already holds the number when this check fails, unlike in readVector3 and
    // readQuaternion, which leave out untouched.
    return finite({&out, 1});
}

bool Reader::readBool(bool& out) {
    const std::uint8_t* p;
    if (!expect(ValueType::Bool) || !take(1, p)) return false;
    // Any byte but 0 counts as true, though writeBool sends only 0 or 1.
    out = p[0] != 0;
    return true;
}

bool Reader::readString(std::string& out) {
    return expect(ValueType::String) && rawString(out, limits_.maxStringBytes);
}

bool Reader::readVector3(Vec3& out) {
    if (!expect(ValueType::Vector3)) return false;
    std::uint32_t v[3];
    for (auto& x : v)
        if (!raw32(x)) return false;
    const float f[3] = {std::bit_cast<float>(v[0]), std::bit_cast<float>(v[1]), std::bit_cast<float>(v[2])};
    if (!finite(f)) return false;
    out = Vec3(f[0], f[1], f[2]);
    return true;
}

bool Reader::readQuaternion(Quat& out) {
    if (!expect(ValueType::Quaternion)) return false;
    std::uint32_t v[4];
    for (auto& x : v)
        if (!raw32(x)) return false;
    const float f[4] = {std::bit_cast<float>(v[0]), std::bit_cast<float>(v[1]), std::bit_cast<float>(v[2]),
                        std::bit_cast<float>(v[3])};
    if (!finite(f)) return false;
    // The wire order is x, y, z, w, while this constructor takes w first, hence f[3] in front.
    out = Quat(f[3], f[0], f[1], f[2]);
    return true;
}

// Reads whichever type the next tag names, among those a Value can hold. Tables, payloads and
// states are not among them, so a table cannot nest inside a table.
bool Reader::readValue(Value& out) {
    switch (static_cast<ValueType>(peekType())) {
        case ValueType::Int32: {
            std::int32_t v;
            if (!readInt32(v)) return false;
            out = v;
            return true;
        }
        case ValueType::Float32: {
            float v;
            if (!readFloat(v)) return false;
            out = v;
            return true;
        }
        case ValueType::Int16: {
            std::int16_t v;
            if (!readInt16(v)) return false;
            out = v;
            return true;
        }
        case ValueType::Bool: {
            bool v;
            if (!readBool(v)) return false;
            out = v;
            return true;
        }
        case ValueType::String: {
            std::string v;
            if (!readString(v)) return false;
            out = std::move(v);
            return true;
        }
        case ValueType::Vector3: {
            Vec3 v;
            if (!readVector3(v)) return false;
            out = v;
            return true;
        }
        case ValueType::Quaternion: {
            Quat v;
            if (!readQuaternion(v)) return false;
            out = v;
            return true;
        }
        default: break;
    }
    // Nothing readable was next, so work out why: an earlier error stands, the end is Short, and a
    // known type that no Value holds is told apart from an unknown tag.
    if (!ok()) return false;
    if (atEnd()) return fail(WireError::Short);
    std::uint8_t t = bytes_[pos_];
    bool known = t >= static_cast<std::uint8_t>(ValueType::Int32) && t <= kLastValueType;
    return fail(known ? WireError::WrongType : WireError::UnknownType);
}

bool Reader::readTable(PropertyTable& out) {
    std::uint32_t n;
    if (!expect(ValueType::Table) || !raw32(n)) return false;
    if (n > limits_.maxTableEntries) return fail(WireError::TooLong);
    out.clear();
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string key;
        Value v;
        if (!rawString(key, limits_.maxKeyBytes) || !readValue(v)) return false;
        // A repeated key overwrites the earlier entry, so the table may end up with fewer than n
        // entries. If a later entry fails, out keeps those read so far.
        out.insert_or_assign(std::move(key), std::move(v));
    }
    return true;
}

// Steps past all n bytes at once, so this reader goes on after the body however much of it the
// nested one reads. The nested reader keeps the limits and counts one level deeper, which bounds
// the recursion of skipValue and skipAll.
bool Reader::nested(std::size_t n, Reader& out) {
    const std::uint8_t* p;
    if (!take(n, p)) return false;
    if (depth_ >= kMaxPayloadDepth) return fail(WireError::TooLong);
    out = Reader(std::span<const std::uint8_t>(p, n), limits_);
    out.depth_ = depth_ + 1;
    return true;
}

bool Reader::readPayload(Reader& out) {
    std::uint32_t n;
    return expect(ValueType::Payload) && raw32(n) && nested(n, out);
}

bool Reader::readState(std::uint32_t& id, Reader& body) {
    std::uint32_t n;
    return expect(ValueType::State) && rawObjectId(id) && rawVarint(n) && nested(n, body);
}

bool Reader::readKeyState(std::uint32_t& id, std::uint8_t& key, Reader& body) {
    std::uint32_t n;
    const std::uint8_t* k;
    if (!(expect(ValueType::KeyState) && rawObjectId(id) && take(1, k) && rawVarint(n))) return false;
    key = *k;
    return nested(n, body);
}

// Finds the delta's end from its own bits. Groups 0x05 has two bits set, so two masks follow;
// masks 03 and 80 have three bits between them, so three change bytes follow, and delta spans 1 +
// 2 + 3 = 6 bytes. It points into this reader's bytes and still has to be applied by the caller.
bool Reader::readDeltaState(std::uint32_t& id, std::uint8_t& key, std::span<const std::uint8_t>& delta) {
    const std::uint8_t *k, *groups, *masks, *changes;
    if (!(expect(ValueType::DeltaState) && rawObjectId(id) && take(1, k) && take(1, groups))) return false;
    // No length: the masks' bits count the bytes that follow them.
    const auto maskCount = static_cast<std::size_t>(std::popcount(*groups));
    if (!take(maskCount, masks)) return false;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < maskCount; ++i) {
        if (masks[i] == 0) return fail(WireError::BadMask);
        changed += static_cast<std::size_t>(std::popcount(masks[i]));
    }
    if (!take(changed, changes)) return false;
    key = *k;
    delta = {groups, 1 + maskCount + changed};
    return true;
}

// Skips by reading in full and discarding, so limits, types and finite numbers are checked just as
// in a value that is kept.
bool Reader::skipValue() {
    switch (static_cast<ValueType>(peekType())) {
        case ValueType::Table: {
            PropertyTable t;
            return readTable(t);
        }
        case ValueType::UInt32: {
            std::uint32_t v;
            return readUInt32(v);
        }
        case ValueType::UInt8: {
            std::uint8_t v;
            return readUInt8(v);
        }
        case ValueType::Payload: {
            Reader inner;
            // The nested reader has its own error, so it is copied out here; otherwise a bad body
            // would leave this reader looking fine.
            return readPayload(inner) && (inner.skipAll() || fail(inner.error()));
        }
        case ValueType::State: {
            std::uint32_t id;
            Reader inner;
            return readState(id, inner) && (inner.skipAll() || fail(inner.error()));
        }
        case ValueType::KeyState: {
            std::uint32_t id;
            std::uint8_t key;
            Reader inner;
            return readKeyState(id, key, inner) && (inner.skipAll() || fail(inner.error()));
        }
        case ValueType::DeltaState: {
            std::uint32_t id;
            std::uint8_t key;
            std::span<const std::uint8_t> delta;
            return readDeltaState(id, key, delta);
        }
        default: {
            Value v;
            return readValue(v);
        }
    }
}

// Ends on any input, because each skipValue either moves past at least a tag or sets the error.
bool Reader::skipAll() {
    while (ok() && !atEnd()) skipValue();
    return ok();
}

}  // namespace dl::net
