/*
 * Turns a float colour into a 1 × 1 texture of four bytes.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace dl {

std::shared_ptr<Texture> Texture::solid(const std::string& name, const Vec4& color) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = 1;
    t->rgba.resize(4);
    // Clamping before scaling keeps the byte cast in range: 1.5 becomes 255, 0.2 becomes 51.
    for (int i = 0; i < 4; ++i) t->rgba[i] = (unsigned char)roundToInt(std::clamp(finiteOr(color[i], 0), 0.f, 1.f) * 255.f);
    return t;
}

}  // namespace dl
