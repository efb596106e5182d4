// Arbitrary bytes into the ride recording's reader: it must refuse or read, never crash, and what
// it reads must come out of the encoder as it went in. An input whose first byte is odd goes in
// as a shared file would; an even one as the unpacked content after that byte, which the
// compressed frame's checksum would keep mutations from reaching.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "replay/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dl::replay::Recording r;
    std::string why;
    const bool whole = size > 0 && (data[0] & 1);
    const std::span<const std::uint8_t> bytes = size == 0 ? std::span<const std::uint8_t>() : std::span(data + 1, size - 1);
    if (!(whole ? dl::replay::decode(bytes, r, why) : dl::replay::decodeContent(bytes, r, why))) {
        if (why.empty() || why.find('\n') != std::string::npos) {
            std::fprintf(stderr, "recording fuzz: a refusal without its one line of reason\n");
            std::abort();
        }
        return 0;
    }
    // Read whole: a second trip through the encoder reads back the same frames.
    dl::replay::Recording again;
    if (!dl::replay::decode(dl::replay::encode(r), again, why) || again.frames.size() != r.frames.size() ||
        again.inputs.size() != r.inputs.size() || again.header.kind != r.header.kind) {
        std::fprintf(stderr, "recording fuzz: a recording read does not survive a round trip: %s\n", why.c_str());
        std::abort();
    }
    for (std::size_t i = 0; i < r.frames.size(); ++i)
        if (!(again.frames[i] == r.frames[i])) {
            std::fprintf(stderr, "recording fuzz: frame %zu changed in a round trip\n", i);
            std::abort();
        }
    return 0;
}
