/*
 * Packs an object's state as the bytes that differ from an earlier full copy, the key, and
 * rebuilds it on the other side. writeKeyedState picks the form for each state and calls
 * encodeDelta; StateDecoder::read takes values from a batch and calls applyDelta for deltas. Both
 * sides must hold the same key under the same number. Each delta is taken against the key, not the
 * previous delta, so losing one does not spoil the next.
 */
#include "platform/net/StateCodec.h"

#include <bit>

namespace dl::net {

std::size_t encodeDelta(std::span<const std::uint8_t> key, std::span<const std::uint8_t> body,
                        std::uint8_t (&out)[kMaxDeltaBytes]) {
    // For 16-byte states differing at bytes 1 and 9, groups is 3, both masks are 2, and two XOR
    // bytes follow: 5 bytes in all. Equal states give a single zero byte.
    std::uint8_t groups = 0, masks[kMaxKeyedBodyBytes / 8] = {};
    for (std::size_t i = 0; i < body.size(); ++i)
        if (body[i] != key[i]) {
            groups |= static_cast<std::uint8_t>(1u << (i / 8));
            masks[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
        }
    std::size_t n = 0;
    out[n++] = groups;
    for (std::uint8_t m : masks)
        if (m) out[n++] = m;
    for (std::size_t i = 0; i < body.size(); ++i)
        if (body[i] != key[i]) out[n++] = body[i] ^ key[i];
    return n;
}

bool applyDelta(std::span<const std::uint8_t> key, std::span<const std::uint8_t> delta,
                std::vector<std::uint8_t>& out) {
    if (key.size() > kMaxKeyedBodyBytes || delta.empty()) return false;
    const std::size_t groupCount = (key.size() + 7) / 8;
    const std::uint8_t groups = delta[0];
    // A 20-byte key has 3 groups, so bits 3 to 7 must be clear.
    if (groupCount < 8 && (groups >> groupCount) != 0) return false;
    const std::size_t maskCount = static_cast<std::size_t>(std::popcount(groups));
    if (delta.size() < 1 + maskCount) return false;
    std::span<const std::uint8_t> masks = delta.subspan(1, maskCount), changes = delta.subspan(1 + maskCount);
    out.assign(key.begin(), key.end());
    std::size_t next = 0, mask = 0;
    for (std::size_t g = 0; g < groupCount; ++g) {
        if (!(groups & (1u << g))) continue;
        const std::uint8_t m = masks[mask++];
        if (m == 0) return false;
        for (std::size_t b = 0; b < 8; ++b) {
            if (!(m & (1u << b))) continue;
            const std::size_t i = g * 8 + b;
            // The last group may be partial: with 20 bytes, bits 4 to 7 of group 2 point past the
            // end.
            if (i >= key.size() || next == changes.size() || changes[next] == 0) return false;
            out[i] ^= changes[next++];
        }
    }
    return next == changes.size();
}

void writeKeyedState(Writer& out, StateKey& key, std::uint32_t id, std::span<const std::uint8_t> body) {
    if (body.size() > kMaxKeyedBodyBytes) return out.writeState(id, body);
    // sinceKey starts at the limit, so an object's first state goes as a key. A changed length
    // also forces one, since encodeDelta compares byte by byte.
    if (key.sinceKey < kStatesPerKey && key.body.size() == body.size()) {
        std::uint8_t delta[kMaxDeltaBytes];
        const std::size_t n = encodeDelta(key.body, body, delta);
        // A delta as long as the body says the key has drifted too far to be worth keeping.
        if (n < body.size()) {
            ++key.sinceKey;
            return out.writeDeltaState(id, key.number, std::span<const std::uint8_t>(delta, n));
        }
    }
    key.body.assign(body.begin(), body.end());
    ++key.number;
    // The key counts as the first of its ten states, so at most nine deltas follow it.
    key.sinceKey = 1;
    out.writeKeyState(id, key.number, body);
}

StateDecoder::Result StateDecoder::read(Reader& batch, std::uint32_t& id, Reader& body) {
    std::uint8_t number = 0;
    switch (static_cast<ValueType>(batch.peekType())) {
        case ValueType::KeyState: {
            Reader whole;
            if (!batch.readKeyState(id, number, whole) || whole.remaining() > kMaxKeyedBodyBytes)
                return Result::Malformed;
            Key& key = keys_[id];
            key.body.assign(whole.rest().begin(), whole.rest().end());
            key.number = number;
            body = Reader(key.body, batch.limits());
            return Result::Read;
        }
        case ValueType::DeltaState: {
            std::span<const std::uint8_t> delta;
            if (!batch.readDeltaState(id, number, delta)) return Result::Malformed;
            auto key = keys_.find(id);
            if (key == keys_.end() || key->second.number != number) {
                // The delta is already consumed here, so the caller can go on with the next value
                // in the batch.
                ++dropped_;
                return Result::Dropped;
            }
            // Decoding into decoded_ leaves the key intact for later deltas.
            if (!applyDelta(key->second.body, delta, decoded_)) return Result::Malformed;
            body = Reader(decoded_, batch.limits());
            return Result::Read;
        }
        default: return batch.readState(id, body) ? Result::Read : Result::Malformed;
    }
}

}  // namespace dl::net
