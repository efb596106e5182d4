/*
 * Checks label text on its way to the screen: labelChars turns a tagged UTF-8 string into coloured
 * characters, and FontAtlas lays these out as triangles. The layout test needs a font and skips
 * without one.
 */
#include <gtest/gtest.h>

#include "platform/render/TextMesh.h"

namespace dl {
namespace {

std::string plain(const std::vector<RichChar>& cs) {
    std::string s;
    for (auto& c : cs) s += c.code < 128 ? char(c.code) : '?';
    return s;
}

TEST(LabelText, TagsColourTheCharactersAndVanish) {
    const Vec4 white(1, 1, 1, 1), red(1, 0, 0, 1);
    auto out = labelChars("<color=#ff0000>\xc3\xa9</color>t", white);
    // Two bytes make the é, so seven hex digits' worth of tag and three bytes of text leave just
    // two characters.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].code, U'\u00e9');
    EXPECT_EQ(out[0].color, red);
    EXPECT_EQ(out[1].color, white);
    // With the last argument false, tags stay as text.
    EXPECT_EQ(plain(labelChars("<b>x</b>", white, false)), "<b>x</b>");
}

TEST(LabelText, DecodesUtf8AndSurvivesBrokenBytes) {
    auto out = labelChars("\xc3\xa9t\xc3", Vec4(1));  // é, t, then a cut-off sequence
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].code, U'\u00e9');
    EXPECT_EQ(out[1].code, U't');
}

TEST(FontAtlas, LaysTextOutCentredAtItsSize) {
    FontAtlas font;
    if (!font.load()) GTEST_SKIP() << "no TTF font on this machine";
    auto quads = font.layout(labelChars("Hi", Vec4(1)), 0.5f);
    // Two letters of two triangles, six vertices each.
    ASSERT_EQ(quads.size(), 12u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : quads) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.x, 1);
    }
    EXPECT_NEAR(lo.x + hi.x, 0, 0.1f);
    EXPECT_GT(hi.y - lo.y, 0.2f);
    EXPECT_LT(hi.y - lo.y, 0.6f);
}

}  // namespace
}  // namespace dl
