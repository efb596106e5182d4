#pragma once
// Materials: named colour, float and texture properties ("_Color" main colour, "_MainTex" main
// texture, "_BumpMap" normal map). Shared between renderers; MeshRenderer::material() gives a
// renderer its own instance.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace dl {

// sRGB colour components to linear light, as the shaders work; alpha stays as it is.
inline float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
inline Vec3 toLinear(const Vec3& c) { return {toLinear(c.x), toLinear(c.y), toLinear(c.z)}; }
inline Vec4 toLinear(const Vec4& c) { return {toLinear(c.x), toLinear(c.y), toLinear(c.z), c.w}; }

struct Texture {
    std::string name;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // width × height × 4, row 0 at the bottom
    bool repeat = true;
    // One pixel of one colour, components clamped to 0..1 (NaN reads as 0).
    static std::shared_ptr<Texture> solid(const std::string& name, const Vec4& color);
};
using TexturePtr = std::shared_ptr<Texture>;

class Material {
public:
    Material() = default;
    explicit Material(std::string name, const Vec4& color = {1, 1, 1, 1}) : name(std::move(name)) {
        setColor("_Color", color);
    }

    std::string name;
    std::string shader = "Standard";

    void setColor(const std::string& property, const Vec4& c) {
        auto [it, added] = colors_.try_emplace(property, c);
        if (added || it->second != c) it->second = c, ++revision_;
    }
    // White when the property is not set.
    Vec4 getColor(const std::string& property) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? Vec4(1, 1, 1, 1) : it->second;
    }
    bool hasColor(const std::string& property) const { return colors_.count(property) > 0; }
    // The main colour, "_Color".
    Vec4 color() const { return getColor("_Color"); }
    void setColor(const Vec4& c) { setColor("_Color", c); }

    void setFloat(const std::string& property, float v) {
        auto [it, added] = floats_.try_emplace(property, v);
        if (added || it->second != v) it->second = v, ++revision_;
    }
    float getFloat(const std::string& property, float def = 0) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? def : it->second;
    }

    void setTexture(const std::string& property, TexturePtr t) {
        textures_[property] = std::move(t);
        ++revision_;
    }
    // Null when the property holds no texture.
    TexturePtr getTexture(const std::string& property) const {
        auto it = textures_.find(property);
        return it == textures_.end() ? nullptr : it->second;
    }
    // "_MainTex"; null when none is set.
    TexturePtr mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(TexturePtr t) { setTexture("_MainTex", std::move(t)); }
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};

    // Counts the changes of its properties (a write of the value already held is none), so a
    // reader can keep what it took from them until the next; the texture scale and offset fields
    // are not counted.
    std::uint64_t revision() const { return revision_; }
    // Whether the two draw the same surface but for the values a merged model gives each of its
    // parts: "_Color", "_EmissionColor", "_Glossiness", "_Metallic" and "_Detail".
    bool sameSurface(const Material& other) const;

private:
    std::uint64_t revision_ = 0;
    std::map<std::string, Vec4> colors_;
    std::map<std::string, float> floats_;
    // Copying a Material copies these pointers, so both copies share the same Texture objects.
    std::map<std::string, TexturePtr> textures_;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace dl
