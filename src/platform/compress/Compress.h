#pragma once
// Whole-buffer compression for the game's small files (ride recordings), over zstd. The frame
// carries its content size and a checksum, so a reader tells a cut-off file from a damaged one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dl::compress {

// Appends the compressed form of `in` to `out`; false only when the library fails.
bool pack(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, int level = 19);

enum class Unpack {
    Ok,
    Truncated,  // the frame ends before its last block
    Damaged,    // not one whole frame, a bad checksum, or more than `limit` bytes inside
};
// The content of exactly one frame, nothing after it. `out` is replaced.
Unpack unpack(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, std::size_t limit);

}  // namespace dl::compress
