#pragma once
// How a fuzzer's input is cut into steps. An input is a run of records: a head byte, a 16-bit
// little-endian length and that many bytes (a length past the end takes what is left). The head's
// top two bits are the record's kind and its low three bits a pick among eight; what they mean
// is each fuzzer's own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dl::fuzz {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kPicks = 8;
// Records read from one input at most, so one input stays quick.
inline constexpr std::size_t kMaxRecords = 64;

struct Record {
    std::uint8_t kind = 0;  // 0 to 3
    std::uint8_t pick = 0;  // 0 to kPicks - 1
    Bytes bytes;
};

inline Bytes encode(const std::vector<Record>& records) {
    Bytes out;
    for (const Record& r : records) {
        out.push_back(static_cast<std::uint8_t>((r.kind & 3) << 6 | (r.pick & 7)));
        out.push_back(static_cast<std::uint8_t>(r.bytes.size()));
        out.push_back(static_cast<std::uint8_t>(r.bytes.size() >> 8));
        out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    }
    return out;
}

inline std::vector<Record> decode(std::span<const std::uint8_t> in) {
    std::vector<Record> records;
    std::size_t at = 0;
    while (at < in.size() && records.size() < kMaxRecords) {
        Record r;
        std::uint8_t head = in[at++];
        r.kind = static_cast<std::uint8_t>(head >> 6);
        r.pick = static_cast<std::uint8_t>(head & 7);
        std::size_t length = 0;
        if (at < in.size()) length = in[at++];
        if (at < in.size()) length |= std::size_t(in[at++]) << 8;
        length = std::min(length, in.size() - at);
        r.bytes.assign(in.begin() + static_cast<std::ptrdiff_t>(at),
                       in.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace dl::fuzz
