#pragma once
// World-space text: rich-text parsing and glyph quads from a font baked once from a TTF.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace dl {

struct RichChar {
    char32_t code;
    Vec4 color;
    bool bold;
};
// The characters of a label's text (UTF-8, rich-text tags applied as the UI applies them).
std::vector<RichChar> labelChars(std::string_view text, const Vec4& baseColor, bool richText = true);

struct GlyphVertex {
    Vec3 position;  // label-local metres, x right, y up, centred on the label
    Vec2 uv;
    Vec4 color;
};

class FontAtlas {
public:
    // Bakes printable Latin-1 from the first TTF found among the usual system fonts.
    bool load();
    bool loaded() const { return !pixels.empty(); }
    // Quads (two triangles each) for the text, centred, `emSize` metres per em.
    std::vector<GlyphVertex> layout(const std::vector<RichChar>& text, float emSize) const;

    int width = 512, height = 512;
    std::vector<unsigned char> pixels;  // coverage, row 0 at the top
    float pixelHeight = 48;

private:
    struct Glyph {
        float x0, y0, x1, y1;       // atlas pixels
        float xoff, yoff, advance;  // pixels
    };
    std::vector<Glyph> glyphs_;  // codes 32..255
    float ascent_ = 0;
};

}  // namespace dl
