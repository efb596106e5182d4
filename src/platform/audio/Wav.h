#pragma once
// Writes 16-bit PCM WAV files: for listening to what the mixer or the synthesiser made.
#include <string>
#include <vector>

namespace dl {

// Interleaved samples in -1..1 (clipped beyond). False, with a log line, when the file cannot
// be written.
bool writeWav(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate);

}  // namespace dl
