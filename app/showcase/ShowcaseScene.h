#pragma once
// "RenderShowcase": a small scene of every procedural shape, textures and a normal map, lit by the
// sun, with a bike-like figure at the centre of the view. For looking at the renderer by itself and
// for its window test and benchmark.
#include "platform/engine/World.h"

namespace dl {

inline constexpr const char* kShowcaseScene = "RenderShowcase";
void registerShowcaseScene(World& world);

// Noise textures the showcase uses: a tiling colour texture and its tangent-space normal map.
std::shared_ptr<struct Texture> makeNoiseTexture(int size, const Vec4& a, const Vec4& b, unsigned seed);
std::shared_ptr<struct Texture> makeNoiseNormalMap(int size, float strength, unsigned seed);

}  // namespace dl
