/*
 * Turns label text into coloured, textured triangles. FontAtlas::load bakes a system font into a
 * coverage bitmap and keeps each glyph's box and advance; labelChars splits text into code points
 * with colour and weight; layout then places them as quads centred on the label's origin. Load
 * must succeed before layout, which returns no vertices while there are no glyphs.
 */
#include "platform/render/TextMesh.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <imgui/imstb_truetype.h>

#include "platform/engine/Log.h"
#include "platform/engine/RichText.h"

namespace dl {
namespace {

// One UTF-8 code point from s at i (advancing i); malformed bytes read as themselves.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    unsigned char c = (unsigned char)s[i++];
    // The lead byte tells how many bytes follow, and the shifted mask strips its length bits. 0xC3
    // 0xA9 has one extra: 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (!extra || i + extra > s.size()) return c;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char cc = (unsigned char)s[i];
        // i stays on the byte that does not belong, so the next call starts there.
        if ((cc & 0xC0) != 0x80) return c;
        cp = (cp << 6) | (cc & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

std::vector<RichChar> labelChars(std::string_view text, const Vec4& baseColor, bool richText) {
    std::vector<RichChar> out;
    auto add = [&](std::string_view run, const Vec4& color, bool bold) {
        for (std::size_t i = 0; i < run.size();) out.push_back({nextCodePoint(run, i), color, bold});
    };
    // Without rich text, markup is ordinary text and its characters show.
    if (!richText) {
        add(text, baseColor, false);
        return out;
    }
    for (const TextRun& run : parseRichText(text, baseColor, false)) add(run.text, run.color, run.bold);
    return out;
}

bool FontAtlas::load() {
    static const char* paths[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    };
    std::vector<unsigned char> ttf;
    for (const char* p : paths) {
        std::ifstream f(p, std::ios::binary);
        if (!f) continue;
        ttf.assign(std::istreambuf_iterator<char>(f), {});
        // An empty file counts as missing, and the next path is tried.
        if (!ttf.empty()) break;
    }
    if (ttf.empty()) {
        log::warning("Text labels: no TTF font found (install fonts-dejavu-core); labels will not show");
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        log::warning("Text labels: the font could not be read");
        return false;
    }
    // Code points 32 to 255. The 32 is repeated in layout's glyph lookup, so the two must change
    // together.
    const int first = 32, count = 224;
    std::vector<stbtt_bakedchar> baked(count);
    pixels.assign(std::size_t(width) * height, 0);
    // Not fatal: glyphs that did not fit keep their zeroed entries, which give empty quads and no
    // advance.
    if (stbtt_BakeFontBitmap(ttf.data(), 0, pixelHeight, pixels.data(), width, height, first, count, baked.data()) <= 0)
        log::warning("Text labels: not every glyph fitted the atlas");
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // Font units become atlas pixels here, the unit of the glyph boxes that layout adds it to.
    ascent_ = float(asc) * stbtt_ScaleForPixelHeight(&info, pixelHeight);
    glyphs_.resize(count);
    for (int k = 0; k < count; ++k) {
        const auto& b = baked[k];
        glyphs_[k] = {float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff, b.xadvance};
    }
    return true;
}

std::vector<GlyphVertex> FontAtlas::layout(const std::vector<RichChar>& text, float emSize) const {
    std::vector<GlyphVertex> out;
    if (glyphs_.empty()) return out;
    const float s = emSize / pixelHeight;
    // Lines first, to centre each.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t start = 0;
    // Runs one past the end so the last line is closed too: "AB\nC" gives {0, 2} and {3, 4}, and
    // empty text one empty line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i].code == '\n') {
            lines.push_back({start, i});
            start = i + 1;
        }
    }
    auto glyphFor = [&](char32_t c) -> const Glyph& {
        // Characters outside the baked range, such as U+20AC, show as a question mark instead of
        // indexing past the table.
        if (c < 32 || c >= 32 + glyphs_.size()) c = '?';
        return glyphs_[c - 32];
    };
    const float lineHeight = pixelHeight * 1.15f;
    const float totalHeight = lineHeight * float(lines.size());
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float lineWidth = 0;
        for (std::size_t i = lines[li].first; i < lines[li].second; ++i) lineWidth += glyphFor(text[i].code).advance;
        float penX = -lineWidth * 0.5f;
        // Baseline in pixels, y down from the block's top; the block is centred on the label.
        float baseline = float(li) * lineHeight + ascent_;
        for (std::size_t i = lines[li].first; i < lines[li].second; ++i) {
            const RichChar& rc = text[i];
            const Glyph& g = glyphFor(rc.code);
            float x0 = penX + g.xoff, x1 = x0 + (g.x1 - g.x0);
            float y0 = baseline + g.yoff, y1 = y0 + (g.y1 - g.y0);
            // Pixels with y down become label units with y up, the block's middle at 0.
            auto v = [&](float px, float py, float u, float w) {
                return GlyphVertex{
                    {px * s, (totalHeight * 0.5f - py) * s, 0}, {u / float(width), w / float(height)}, rc.color};
            };
            GlyphVertex a = v(x0, y0, g.x0, g.y0), b = v(x1, y0, g.x1, g.y0);
            GlyphVertex c = v(x1, y1, g.x1, g.y1), d = v(x0, y1, g.x0, g.y1);
            // Bold is the same quad drawn again, shifted by 2% of the em size. The advance stays
            // the same, so centring is unaffected.
            int passes = rc.bold ? 2 : 1;
            for (int p = 0; p < passes; ++p) {
                float shift = p * emSize * 0.02f;
                // Two triangles sharing the diagonal a to c, clockwise as seen from +z, which
                // matters if face culling is on.
                for (GlyphVertex q : {a, b, c, a, c, d}) {
                    q.position.x += shift;
                    out.push_back(q);
                }
            }
            penX += g.advance;
        }
    }
    return out;
}

}  // namespace dl
