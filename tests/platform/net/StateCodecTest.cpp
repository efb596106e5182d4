// The relayed states' keys and deltas: whatever reaches a receiver decodes to the very bytes the
// owner wrote, a delta whose key the receiver lacks is dropped and counted, and a delta that
// does not fit its key stops the batch without reading past it.
#include <gtest/gtest.h>

#include <bit>

#include "platform/net/StateCodec.h"

namespace dl::net {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kId = 40001;  // a three-byte id

// A state as the game writes one: position, rotation and three part angles.
Bytes pose(float x, float y, float z, std::int16_t angle) {
    Writer w;
    w.writeVector3(Vec3(x, y, z));
    w.writeQuaternion(Quat(0.9f, 0.1f, 0.3f, 0.2f));
    for (std::int16_t a : {angle, std::int16_t(3599), std::int16_t(-7)}) w.writeInt16(a);
    return {w.bytes().begin(), w.bytes().end()};
}

Bytes bytesOf(const Reader& body) { return {body.rest().begin(), body.rest().end()}; }

Bytes encoded(StateKey& key, const Bytes& body) {
    Writer w;
    writeKeyedState(w, key, kId, body);
    return {w.bytes().begin(), w.bytes().end()};
}

StateDecoder::Result decode(StateDecoder& d, const Bytes& state, Bytes* body = nullptr) {
    Reader r(state);
    std::uint32_t id = 0;
    Reader b;
    auto result = d.read(r, id, b);
    if (result == StateDecoder::Result::Read) {
        EXPECT_EQ(id, kId);
        EXPECT_TRUE(r.atEnd());
        if (body) *body = bytesOf(b);
    }
    return result;
}

TEST(StateCodec, EveryStateDecodesToTheOwnersBytesWithKeysOnlyWhereNeeded) {
    std::vector<Bytes> bodies;
    for (int i = 0; i < 25; ++i) bodies.push_back(pose(100.25f + 0.37f * i, -3.5f, 812.0f - i, std::int16_t(i * 9)));
    bodies.push_back(bodies.back());                    // nothing changed
    bodies.push_back(pose(-1e30f, 1e-30f, 0, -32768));  // everything changed
    auto text = [](std::size_t bytes) {                 // a string value of that many bytes in all
        Writer w;
        w.writeString(std::string(bytes - 5, 'z'));
        return Bytes(w.bytes().begin(), w.bytes().end());
    };
    bodies.push_back(text(kMaxKeyedBodyBytes));      // another length: a key
    bodies.push_back(text(kMaxKeyedBodyBytes + 1));  // too long to key: whole
    bodies.push_back(pose(1, 2, 3, 4));

    StateKey key;
    StateDecoder decoder;
    std::size_t keys = 0, deltaBytes = 0, deltas = 0;
    for (const Bytes& body : bodies) {
        Bytes state = encoded(key, body), got;
        auto type = static_cast<ValueType>(state[0]);
        keys += type == ValueType::KeyState;
        if (type == ValueType::DeltaState) deltaBytes += state.size(), ++deltas;
        if (body.size() > kMaxKeyedBodyBytes) {
            EXPECT_EQ(type, ValueType::State);
        }
        ASSERT_EQ(decode(decoder, state, &got), StateDecoder::Result::Read) << bodies.size();
        EXPECT_EQ(got, body);
        Reader whole(state);
        EXPECT_TRUE(whole.skipAll());
    }
    // The first, one in kStatesPerKey after it, and each change of length.
    EXPECT_GE(keys, 4u);
    EXPECT_LE(keys, 7u);
    // A pose moving along is a fraction of its 39 bytes.
    EXPECT_LT(deltaBytes, deltas * 20);
}

TEST(StateCodec, ADeltaWhoseKeyWasLostOrNeverHeldIsDroppedUntilTheNextKey) {
    StateKey key;
    StateDecoder decoder, late;
    encoded(key, pose(1, 0, 0, 0));  // the first key, lost on the way to `decoder`
    const Bytes oldDelta = encoded(key, pose(2, 0, 0, 0));
    EXPECT_EQ(decode(late, oldDelta), StateDecoder::Result::Dropped);  // joined after the key
    EXPECT_EQ(late.dropped(), 1u);
    int dropped = 0;
    Bytes state;
    while (static_cast<ValueType>((state = encoded(key, pose(3.5f + dropped, 0, 1, 2)))[0]) == ValueType::DeltaState) {
        EXPECT_EQ(decode(decoder, state), StateDecoder::Result::Dropped);
        ++dropped;
    }
    EXPECT_EQ(dropped, kStatesPerKey - 2);
    EXPECT_EQ(decoder.dropped(), static_cast<std::uint64_t>(dropped));
    Bytes got;
    for (StateDecoder* d : {&decoder, &late}) {
        EXPECT_EQ(decode(*d, state, &got), StateDecoder::Result::Read);
        EXPECT_EQ(decode(*d, state, &got), StateDecoder::Result::Read);  // a duplicate changes nothing
        EXPECT_EQ(got, pose(3.5f + dropped, 0, 1, 2));
        // A delta against the old key, arriving late, is not read against the new one.
        EXPECT_EQ(decode(*d, oldDelta), StateDecoder::Result::Dropped);
    }
    key.renew();
    const Bytes renewed = encoded(key, pose(9, 9, 9, 9));
    EXPECT_EQ(static_cast<ValueType>(renewed[0]), ValueType::KeyState);
    EXPECT_EQ(decode(decoder, renewed), StateDecoder::Result::Read);
    decoder.forget(kId);  // the object went: its key with it
    EXPECT_EQ(decode(decoder, encoded(key, pose(9, 9, 8, 9))), StateDecoder::Result::Dropped);
}

TEST(StateCodec, MalformedDeltasAndKeysStopTheBatchWithoutReadingPastIt) {
    const Bytes keyBody = pose(1, 2, 3, 4);  // 39 bytes: five groups, the last of seven bytes
    Writer k;
    k.writeKeyState(kId, 7, keyBody);
    const Bytes key(k.bytes().begin(), k.bytes().end());
    auto delta = [](std::uint8_t number, const Bytes& d) {
        Writer w;
        w.writeDeltaState(kId, number, d);  // the writer appends the bytes as they are, faulty or not
        return Bytes(w.bytes().begin(), w.bytes().end());
    };
    struct Case {
        const char* what;
        Bytes state;
        StateDecoder::Result expected;
        bool readsWhole;  // without the key, as the server's own check and the fuzzers walk it
    };
    const Bytes tooLongKey = [] {
        Writer w;
        w.writeKeyState(kId, 1, Bytes(kMaxKeyedBodyBytes + 1, 1));
        return Bytes(w.bytes().begin(), w.bytes().end());
    }();
    const std::vector<Case> cases = {
        {"a good delta", delta(7, {0x01, 0x02, 0xff}), StateDecoder::Result::Read, true},
        {"no change at all", delta(7, {0x00}), StateDecoder::Result::Read, true},
        {"another key's delta", delta(8, {0x01, 0x02, 0xff}), StateDecoder::Result::Dropped, true},
        {"cut inside the id", Bytes{14, 0x81}, StateDecoder::Result::Malformed, false},
        {"cut before the groups", delta(7, {}), StateDecoder::Result::Malformed, false},
        {"cut inside the masks", delta(7, {0x03, 0x01}), StateDecoder::Result::Malformed, false},
        {"cut inside the bytes", delta(7, {0x01, 0x03, 0xff}), StateDecoder::Result::Malformed, false},
        {"an empty mask", delta(7, {0x01, 0x00}), StateDecoder::Result::Malformed, false},
        {"a group past the key's end", delta(7, {0x20, 0x01, 0xff}), StateDecoder::Result::Malformed, true},
        {"a byte past the key's end", delta(7, {0x10, 0x80, 0xff}), StateDecoder::Result::Malformed, true},
        {"a changed byte that is the same", delta(7, {0x01, 0x01, 0x00}), StateDecoder::Result::Malformed, true},
        {"a key too long to key", tooLongKey, StateDecoder::Result::Malformed, true},
        {"a key cut short", Bytes(key.begin(), key.end() - 1), StateDecoder::Result::Malformed, false},
        {"no state at all", Bytes{static_cast<std::uint8_t>(ValueType::UInt8), 1}, StateDecoder::Result::Malformed,
         true},
        {"an unknown type", Bytes{15, 0, 0}, StateDecoder::Result::Malformed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StateDecoder decoder;
        ASSERT_EQ(decode(decoder, key), StateDecoder::Result::Read);
        Bytes got;
        EXPECT_EQ(decode(decoder, c.state, &got), c.expected);
        if (c.expected == StateDecoder::Result::Read) {
            EXPECT_EQ(got.size(), keyBody.size());
        }
        Reader whole(c.state);
        EXPECT_EQ(whole.skipAll(), c.readsWhole);
    }
}

}  // namespace
}  // namespace dl::net
