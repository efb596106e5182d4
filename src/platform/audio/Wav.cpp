/*
 * Writes a 44-byte header, then the samples, low byte first whatever the host's byte order. Stream
 * errors stick, so one test at the end covers every write.
 */
#include "platform/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace dl {

namespace {
void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate) {
    if (channels < 1 || sampleRate <= 0) {
        log::error("wav '" + path + "' not written: bad channel count or sample rate");
        return false;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    f.write("RIFF", 4);
    // 36 is the header after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header.
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, static_cast<std::uint16_t>(channels));
    put32(f, static_cast<std::uint32_t>(sampleRate));
    put32(f, static_cast<std::uint32_t>(sampleRate * channels * 2));
    put16(f, static_cast<std::uint16_t>(channels * 2));
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    for (float s : interleaved) {
        // clamp would pass a NaN through, so non-finite samples become silence.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // 1 gives 32767 and -1 gives -32767; a scale of 32768 would overflow at 1.
        put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(roundToInt(c * 32767.0f))));
    }
    // Closing flushes the buffer, so a late failure still shows in the test below.
    f.close();
    if (!f) {
        log::error("wav '" + path + "' not written: cannot write the file");
        return false;
    }
    return true;
}

}  // namespace dl
