/*
 * Makes one-pixel textures and decides whether two materials can share one merged surface, by
 * comparing everything except the properties that may differ from part to part.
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
    // finiteOr must come first, because std::clamp passes NaN through. A component of 0.2 becomes
    // 51 and 1.7 becomes 255.
    for (int i = 0; i < 4; ++i)
        t->rgba[i] = (unsigned char)roundToInt(std::clamp(finiteOr(color[i], 0), 0.f, 1.f) * 255.f);
    return t;
}

namespace {

// A property named here no longer keeps two materials apart, so its value must reach the shader
// per piece.
bool perPart(const std::string& property) {
    return property == "_Color" || property == "_EmissionColor" || property == "_Glossiness" ||
           property == "_Metallic" || property == "_Detail";
}

// Equal maps once the per-part properties are left out of both.
template <class Map>
bool sameApartFromParts(const Map& a, const Map& b) {
    // Both maps are sorted by name, so one pass in step is enough. {_BumpScale, _Color} matches
    // {_BumpScale} when the scales are equal, as `_Color` is skipped.
    auto ia = a.begin(), ib = b.begin();
    for (;;) {
        while (ia != a.end() && perPart(ia->first)) ++ia;
        while (ib != b.end() && perPart(ib->first)) ++ib;
        // Equal only if both ran out together; a property set on one side alone makes them differ.
        if (ia == a.end() || ib == b.end()) return ia == a.end() && ib == b.end();
        if (ia->first != ib->first || !(ia->second == ib->second)) return false;
        ++ia, ++ib;
    }
}

}  // namespace

// Textures compare by pointer, so two textures with the same pixels count as different. The
// material's name plays no part.
bool Material::sameSurface(const Material& other) const {
    return shader == other.shader && mainTextureScale == other.mainTextureScale &&
           mainTextureOffset == other.mainTextureOffset && sameApartFromParts(colors_, other.colors_) &&
           sameApartFromParts(floats_, other.floats_) && sameApartFromParts(textures_, other.textures_);
}

}  // namespace dl
