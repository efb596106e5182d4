// Arbitrary bytes into the ride recording's reader, as a shared file would reach it: it must
// refuse or read, never crash, and what it reads must come out of the encoder as it went in.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "replay/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dl::replay::Recording r;
    std::string why;
    if (!dl::replay::decode(std::span<const std::uint8_t>(data, size), r, why)) {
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
