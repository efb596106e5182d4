/*
 * Checks that parseRichText cuts marked-up text into runs with their own text, colour and weight,
 * and that stripRichText leaves only the visible characters. A table pairs each input with its
 * expected runs, and one loop compares them.
 */
#include <gtest/gtest.h>

#include "platform/engine/RichText.h"

namespace dl {
namespace {

TEST(RichText, RunsCarryColourAndWeight) {
    const Vec4 white{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Colour and weight nest independently: B is green and still bold, while C is back to the base
    // style. Stray closing tags vanish, and an unclosed bold lasts to the end.
    const Case cases[] = {
        {"plain", {{"plain", white, false}}},
        {"<color=#ff0000>Rider</color>: hi", {{"Rider", red, false}, {": hi", white, false}}},
        {"<b>A<color=#00ff00>B</color></b>C", {{"A", white, true}, {"B", green, true}, {"C", white, false}}},
        {"<color=#ff000080>x</color>", {{"x", {1, 0, 0, 128.0f / 255}, false}}},
        {"<color=red>x</color>", {{"x", red, false}}},
        {"<color=#00ff00>Ana</color=#00ff00>: hi", {{"Ana", green, false}, {": hi", white, false}}},
        // What is not a tag we know stays as typed.
        {"a < b <i>c</i> <color=#zz0000>d", {{"a < b <i>c</i> <color=#zz0000>d", white, false}}},
        {"</color></b>x", {{"x", white, false}}},
        {"<b>open", {{"open", white, true}}},
    };
    for (const auto& c : cases) {
        const auto runs = parseRichText(c.text, white, false);
        // A wrong run count must stop here, because the loop below indexes both lists.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.text;
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-6) << c.text;
        }
    }
    EXPECT_EQ(stripRichText("<color=#ffffff>Players: </color><b>3</b>"), "Players: 3");
}

}  // namespace
}  // namespace dl
