/*
 * Checks how tagged text becomes a list of coloured characters and how a font atlas turns such a
 * list into vertices. The RichText tests need no font. The layout test feeds parser output to the
 * atlas and skips itself when no font loads.
 */
#include <gtest/gtest.h>

#include "platform/render/TextMesh.h"

namespace dl {
namespace {

// Flattens characters to text for easy comparison. A code of 128 or above becomes '?', so it suits
// the ASCII cases below.
std::string plain(const std::vector<RichChar>& cs) {
    std::string s;
    for (auto& c : cs) s += c.code < 128 ? char(c.code) : '?';
    return s;
}

TEST(RichText, TagsColourAndVanish) {
    const Vec4 white(1, 1, 1, 1), red(1, 0, 0, 1), blue(0, 0, 1, 1);
    struct Case {
        const char* text;
        const char* shown;
        std::vector<std::pair<std::size_t, Vec4>> colorAt;
    } cases[] = {
        {"plain", "plain", {{0, white}}},
        {"<color=#ff0000>Ann</color> 7", "Ann 7", {{0, red}, {3, white}}},
        {"<color=#FF0000FF>a</color>", "a", {{0, red}}},
        {"<color=red>a<color=#0000ff>b</color>c</color>d", "abcd", {{0, red}, {1, blue}, {2, red}, {3, white}}},
        {"<b>bold</b>", "bold", {{0, white}}},
        // Broken or unknown tags show as typed: a name is never swallowed.
        {"<color=#zz0000>x", "<color=#zz0000>x", {{0, white}}},
        {"a < b", "a < b", {}},
        {"<script>", "<script>", {}},
        {"</color></color>x", "x", {{0, white}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto out = parseRichText(c.text, white);
        EXPECT_EQ(plain(out), c.shown);
        for (auto& [i, col] : c.colorAt) {
            ASSERT_LT(i, out.size());
            EXPECT_EQ(out[i].color, col) << "char " << i;
        }
    }
    // Bold shows as a flag on the character, since the tag itself is gone from the output.
    EXPECT_TRUE(parseRichText("<b>x</b>", white)[0].bold);
    // With the last argument false the tags stay in the output as ordinary characters.
    EXPECT_EQ(plain(parseRichText("<b>x</b>", white, false)), "<b>x</b>");
}

TEST(RichText, DecodesUtf8AndSurvivesBrokenBytes) {
    // The lone last byte still yields one character, hence three; its code is left unchecked.
    auto out = parseRichText("\xc3\xa9t\xc3", Vec4(1));  // é, t, then a cut-off sequence
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].code, U'\u00e9');
    EXPECT_EQ(out[1].code, U't');
}

TEST(FontAtlas, LaysTextOutCentredAtItsSize) {
    FontAtlas font;
    if (!font.load()) GTEST_SKIP() << "no TTF font on this machine";
    auto quads = font.layout(parseRichText("Hi", Vec4(1)), 0.5f);
    // Two letters at six vertices each, two triangles per letter, make 12.
    ASSERT_EQ(quads.size(), 12u);
    // The corners start inverted so that the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : quads) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.x, 1);
    }
    // Edges that mirror each other around zero cancel out: -0.3 and 0.3 sum to 0.
    EXPECT_NEAR(lo.x + hi.x, 0, 0.1f);
    EXPECT_GT(hi.y - lo.y, 0.2f);
    EXPECT_LT(hi.y - lo.y, 0.6f);
}

}  // namespace
}  // namespace dl
