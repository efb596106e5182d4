#pragma once
// How relayed states travel losslessly in fewer bytes. Most bytes of a state repeat from one
// state of an object to the next (the type tags, the exponents, whatever stands still), so the
// server sends each object's state whole as a key now and then and, in between, only the bytes
// that differ from that key. States are unreliable: a delta names its key, and a receiver that
// does not hold that key drops the delta rather than guess; the next key puts it right. Every
// delta that is read decodes to exactly the bytes the owner wrote.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/net/Wire.h"

namespace dl::net {

// Longer bodies travel whole (ValueType::State): a delta's masks cover 64 bytes.
inline constexpr std::size_t kMaxKeyedBodyBytes = 64;
// A key at least every this many states of an object (two seconds at five a second): what one
// lost key can cost, and what a key costs the states between.
inline constexpr std::uint8_t kStatesPerKey = 10;
// A delta is a byte saying which eight-byte groups of the body changed, a mask for each such
// group saying which of its bytes did, then those bytes XOR the key's.
inline constexpr std::size_t kMaxDeltaBytes = 1 + kMaxKeyedBodyBytes / 8 + kMaxKeyedBodyBytes;

// The delta of a body from a key of the same length (at most kMaxKeyedBodyBytes) into out;
// its length.
std::size_t encodeDelta(std::span<const std::uint8_t> key, std::span<const std::uint8_t> body,
                        std::uint8_t (&out)[kMaxDeltaBytes]);
// The body a delta makes of its key; false when the delta does not fit the key (out then holds
// no body to use): a group or byte past the key's end, an empty mask, an unchanged byte, bytes
// short or left over.
bool applyDelta(std::span<const std::uint8_t> key, std::span<const std::uint8_t> delta, std::vector<std::uint8_t>& out);

// What the server keeps of one object's stream: the key its receivers decode deltas against.
struct StateKey {
    std::vector<std::uint8_t> body;
    std::uint8_t number = 0;
    std::uint8_t sinceKey = kStatesPerKey;
    // The next state goes as a key: someone joined who holds none.
    void renew() { sinceKey = kStatesPerKey; }
};
// The object's state as the next value of out: a key, a delta against the key, or whole.
void writeKeyedState(Writer& out, StateKey& key, std::uint32_t id, std::span<const std::uint8_t> body);

// A client's side: the keys it holds, by object, and the states of a batch read against them.
class StateDecoder {
public:
    enum class Result {
        Read,       // id and body hold the state
        Dropped,    // a delta against a key not held (lost, or from before this client joined)
        Malformed,  // the batch reader failed, or a delta does not fit its key: stop the batch
    };
    // The next value of a batch, which must be a state of one of the three kinds. The body
    // reads the decoder's own copy when it was a key or a delta: valid until the next read.
    Result read(Reader& batch, std::uint32_t& id, Reader& body);
    void forget(std::uint32_t id) { keys_.erase(id); }
    std::uint64_t dropped() const { return dropped_; }

private:
    struct Key {
        std::vector<std::uint8_t> body;
        std::uint8_t number = 0;
    };
    std::unordered_map<std::uint32_t, Key> keys_;
    std::vector<std::uint8_t> decoded_;
    std::uint64_t dropped_ = 0;
};

}  // namespace dl::net
