#pragma once
// A cheap stream of 0..1 draws an effect keeps for itself, apart from the World's: spray and dust
// then change nothing else a run draws, so a scripted or recorded ride is the same with them.
#include <cstdint>

namespace dl {

class EffectNoise {
public:
    explicit EffectNoise(std::uint32_t seed) : seed_(seed) {}
    float next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return float(seed_ >> 8) / float(1u << 24);
    }

private:
    std::uint32_t seed_;
};

}  // namespace dl
