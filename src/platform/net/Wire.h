#pragma once
// The room service's wire format. A message is a protocol version byte, an operation byte and a
// run of typed values; each value is a type byte followed by its little-endian payload. The
// reader trusts nothing: every read checks what is left and every length against a limit, and the
// first failure sticks, so a component that meets a short message or a value of another type
// stops there and the caller learns why.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"

namespace dl::net {

// 4: the fleet's redirect. 5: relayed states keyed per object, the rest as deltas against the key.
// 6: a batch's stamp as its low 16 bits, a relayed state's object id as owner and count.
// Object ids go in blocks of this many per owner (the owner's number × it + its own count).
inline constexpr std::uint32_t kObjectIdsPerOwner = 1000;
// A server answers a client of an older version in that version's framing, so the refusal still
// reads there.
inline constexpr std::uint8_t kProtocolVersion = 6;

enum class ValueType : std::uint8_t {
    Int32 = 1,
    Float32 = 2,
    Int16 = 3,
    Bool = 4,
    String = 5,
    Vector3 = 6,
    Quaternion = 7,
    Table = 8,
    UInt32 = 9,
    UInt8 = 10,
    // A nested run of typed values: a state-stream body or a remote call's arguments.
    Payload = 11,
    // One object's state as the server relays it: the object id (rawObjectId) and the body's
    // length as variable-length integers, then the body. Many of them travel in one message, so each
    // framing byte counts once per state per receiver.
    State = 12,
    // A relayed state the receiver keeps to decode the deltas after it: the object id, the key's
    // number (one byte, counting up per object), the body's length and the body.
    KeyState = 13,
    // A relayed state as the bytes that differ from its object's key (StateCodec.h): the object
    // id, the key's number and the delta, whose masks say its length. Only a receiver holding
    // that very key can read the body; any reader can step over it.
    DeltaState = 14,
};
inline constexpr std::uint8_t kLastValueType = static_cast<std::uint8_t>(ValueType::DeltaState);

// What a property table may hold: flat values, no nesting.
using Value = std::variant<std::int32_t, float, std::int16_t, bool, std::string, Vec3, Quat>;
using PropertyTable = std::map<std::string, Value, std::less<>>;

enum class WireError : std::uint8_t {
    None,
    Short,        // the message ended inside a value
    UnknownType,  // a type byte this version does not know
    WrongType,    // a known type, but not the one asked for
    TooLong,      // a string, table or payload over its limit
    BadHeader,    // another protocol version, or no header at all
    NotFinite,    // a float, vector or quaternion holding NaN or an infinity
    BadMask,      // a state delta naming a group of bytes and none of them
};
// Words for logs ("message too short"); "?" for a code outside the list.
const char* wireErrorName(WireError e);

struct WireLimits {
    std::size_t maxStringBytes = 1024;
    std::size_t maxTableEntries = 64;
    std::size_t maxKeyBytes = 64;
    // Refuse NaN and infinities wherever a float is read, nested payloads and tables included:
    // one such value relayed or applied would poison every copy that glides from it.
    bool finiteOnly = true;
    // Whether relayed states (State, KeyState, DeltaState) may be read. Only the server writes
    // them, so it reads clients with this off: a delta in a client's payload is one no one could
    // check before relaying it.
    bool relayedStates = true;
};

class Writer {
public:
    Writer() = default;
    // Starts a message: version and operation.
    explicit Writer(std::uint8_t op) { begin(op); }
    // The same for a kept writer: drops what it held and keeps the capacity.
    void begin(std::uint8_t op);
    // Empties the buffer for a payload (no header) and keeps its capacity.
    void clear() { bytes_.clear(); }

    // Each a type byte, then the value little-endian (a quaternion as x, y, z, w); a string carries
    // a 32-bit byte count and no terminator.
    void writeInt32(std::int32_t v);
    void writeUInt32(std::uint32_t v);
    void writeInt16(std::int16_t v);
    void writeUInt8(std::uint8_t v);
    void writeFloat(float v);
    void writeBool(bool v);
    void writeString(std::string_view s);
    void writeVector3(const Vec3& v);
    void writeQuaternion(const Quat& q);
    // Entries in key order: a count, then each key (a byte count and bytes, untyped) and its typed value.
    void writeTable(const PropertyTable& t);
    // Whichever type the value holds, as that type's own write.
    void writeValue(const Value& v);
    // Another writer's bytes, as a nested payload.
    void writePayload(std::span<const std::uint8_t> body);
    // A relayed state, framed as ValueType::State describes.
    void writeState(std::uint32_t id, std::span<const std::uint8_t> body);
    void writeKeyState(std::uint32_t id, std::uint8_t key, std::span<const std::uint8_t> body);
    void writeDeltaState(std::uint32_t id, std::uint8_t key, std::span<const std::uint8_t> delta);
    // Values another writer wrote, as they are: a state encoded once for many receivers.
    void append(std::span<const std::uint8_t> values) { bytes_.insert(bytes_.end(), values.begin(), values.end()); }

    // Valid until the next write.
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    void tag(ValueType t) { bytes_.push_back(static_cast<std::uint8_t>(t)); }
    void raw32(std::uint32_t v);
    void rawVarint(std::uint32_t v);
    void rawString(std::string_view s);
    void sizedBody(std::span<const std::uint8_t> body);  // a variable-length count, then the bytes
    // A relayed object id as owner × 16 + its count when the count is 1–15 (most objects are a
    // player's first few), else owner × 16 and the count after: at 17 players and up an id of a
    // player's vehicle is then two bytes, not three.
    void rawObjectId(std::uint32_t id);
    std::vector<std::uint8_t> bytes_;
};

class Reader {
public:
    Reader() = default;
    // The bytes are not copied: they must outlive the reader and every nested reader made from it.
    explicit Reader(std::span<const std::uint8_t> bytes, WireLimits limits = {}) : bytes_(bytes), limits_(limits) {}

    // Reads the message header; false (BadHeader) when the version is not ours.
    bool readHeader(std::uint8_t& op);

    // Each false when the next value is missing, cut short or of another type; after a first
    // failure every read is false and error() keeps the first cause.
    bool readInt32(std::int32_t& out);
    bool readUInt32(std::uint32_t& out);
    bool readInt16(std::int16_t& out);
    bool readUInt8(std::uint8_t& out);
    // Any bit pattern comes through, NaN and infinities too (in vectors and quaternions alike).
    bool readFloat(float& out);
    bool readBool(bool& out);
    // At most limits.maxStringBytes; the bytes are taken as they are, not checked as UTF-8.
    bool readString(std::string& out);
    bool readVector3(Vec3& out);
    bool readQuaternion(Quat& out);
    // At most maxTableEntries, keys up to maxKeyBytes; a key met twice keeps its last value.
    bool readTable(PropertyTable& out);
    bool readValue(Value& out);  // any value a table may hold
    // A nested payload, read by its own reader with the same limits.
    bool readPayload(Reader& out);
    // A relayed state: its object id and its body, read like a payload.
    bool readState(std::uint32_t& id, Reader& body);
    bool readKeyState(std::uint32_t& id, std::uint8_t& key, Reader& body);
    // The delta's bytes as they came; StateCodec.h decodes them against the key.
    bool readDeltaState(std::uint32_t& id, std::uint8_t& key, std::span<const std::uint8_t>& delta);

    // Walks every remaining value without keeping them; true when the rest is well formed.
    bool skipAll();

    bool ok() const { return error_ == WireError::None; }
    const WireLimits& limits() const { return limits_; }
    WireError error() const { return error_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    // The unread bytes, to keep or relay as they came.
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(pos_); }
    // The type byte of the next value without consuming it; 0 at the end or after a failure.
    std::uint8_t peekType() const { return ok() && !atEnd() ? bytes_[pos_] : 0; }

private:
    bool fail(WireError e);
    bool finite(std::span<const float> values);
    bool expect(ValueType t);
    bool take(std::size_t n, const std::uint8_t*& at);
    bool raw32(std::uint32_t& v);
    bool rawVarint(std::uint32_t& v);
    bool rawObjectId(std::uint32_t& id);
    bool nested(std::size_t n, Reader& out);
    bool rawString(std::string& out, std::size_t limit);
    bool skipValue();

    // Payloads may nest, but not deep enough to run a reader out of stack.
    static constexpr int kMaxPayloadDepth = 4;
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    WireLimits limits_;
    WireError error_ = WireError::None;
};

// Typed look-ups in a property table: false when the key is missing or holds another type.
template <class T>
bool getProperty(const PropertyTable& table, std::string_view key, T& out) {
    auto it = table.find(key);
    if (it == table.end()) return false;
    const T* v = std::get_if<T>(&it->second);
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace dl::net
