// Widget values: a NaN or infinite input never becomes the widget's value; huge ones clamp.
// A text's drawn lines: from the top by default, the newest that fit for a log's window. A
// field's limit counts characters and never keeps half of one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Text.h"

namespace dl {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each case starts from (0.1, 0.2), so a refused input shows as that pair coming back. Finite
// input outside the unit circle is scaled to length 1 with its direction kept: (3, 4) has length 5
// and gives (0.6, 0.8). Squaring 1e30 overflows a float, so a plain length would lose the
// direction of the huge cases. One bad component is enough to refuse both.
TEST(WidgetValues, JoystickKeepsItsLastGoodValueAndClampsHugeOnes) {
    const struct {
        const char* what;
        Vec2 in, out;
    } cases[] = {
        {"inside", {0.5f, -0.25f}, {0.5f, -0.25f}},
        {"outside the circle", {3, 4}, {0.6f, 0.8f}},
        {"huge", {1e30f, 0}, {1, 0}},
        {"huge both ways", {-1e30f, 1e30f}, {-std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"largest floats",
         {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()},
         {std::sqrt(0.5f), -std::sqrt(0.5f)}},
        {"NaN", {kNaN, 0}, {0.1f, 0.2f}},
        {"NaN vertical", {0.3f, kNaN}, {0.1f, 0.2f}},
        {"infinite", {kInf, 0}, {0.1f, 0.2f}},
        {"minus infinite", {0, -kInf}, {0.1f, 0.2f}},
    };
    World world;
    auto* joy = world.createRoot("Joystick")->addComponent<Joystick>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        joy->setValue({0.1f, 0.2f});
        joy->setValue(c.in);
        EXPECT_NEAR(joy->horizontal(), c.out.x, 1e-6f);
        EXPECT_NEAR(joy->vertical(), c.out.y, 1e-6f);
    }
}

TEST(WidgetValues, SliderIgnoresNaNAndClampsInfinities) {
    World world;
    auto* slider = world.createRoot("Slider")->addComponent<Slider>();
    // The two ends differ in size, which tells the clamps apart: infinity must land on 2 and -1e30
    // on -1.
    slider->minValue = -1;
    slider->maxValue = 2;
    int changes = 0;
    // Counts notifications. Only setValue(0.5f) may raise it before the check below, so a NaN must
    // not reach the listener.
    slider->onValueChanged.add([&](float) { ++changes; });
    slider->setValue(0.5f);
    slider->setValue(kNaN);
    slider->setValueWithoutNotify(kNaN);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(changes, 1);
    slider->setValue(kInf);
    EXPECT_EQ(slider->value(), 2);
    slider->setValueWithoutNotify(-1e30f);
    EXPECT_EQ(slider->value(), -1);
    // Whole numbers bring rounding into play, and NaN must still leave the earlier -1 in place.
    slider->wholeNumbers = true;
    slider->setValue(kNaN);
    EXPECT_EQ(slider->value(), -1);
}

TEST(TextLines, ALogWindowDrawsTheLastLinesThatFitItsHeight) {
    // One line is 39.1 high, so a box of 290 holds 7.4 of them, which is 7 whole lines. With 20
    // laid out and the end kept, the first drawn is 20 - 7 = 13; a tighter limit of 3 makes it 17.
    // When nothing fits, first equals the number laid out and count is 0.
    constexpr float line = 34 * 1.15f;  // the chat window's font
    const struct {
        const char* what;
        std::size_t laidOut;
        int maxLines;
        bool keepLast;
        float boxHeight;
        std::size_t first, count;
    } cases[] = {
        {"plain text draws every line, overflow or not", 20, 0, false, 290, 0, 20},
        {"plain text's limit counts from the top", 20, 3, false, 290, 0, 3},
        {"a log that fits draws it all", 3, 80, true, 290, 0, 3},
        {"a long log draws its last seven", 20, 80, true, 290, 13, 7},
        {"the limit counts from the end", 20, 3, true, 290, 17, 3},
        {"limit and height together", 100, 80, true, 290, 93, 7},
        {"a box exactly four lines tall holds four", 10, 0, true, 4 * line, 6, 4},
        {"a box shorter than a line draws none", 20, 0, true, line * 0.9f, 20, 0},
        {"an empty log", 0, 80, true, 290, 0, 0},
        {"a box of no height", 5, 0, true, kNaN, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Text::LineSpan span = Text::visibleLines(c.laidOut, c.maxLines, c.keepLast, c.boxHeight, line);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.count, c.count);
    }
}

TEST(WidgetValues, AFieldLimitCountsCharactersAndNeverCutsOneInHalf) {
    World world;
    auto* field = world.createRoot("field")->addComponent<InputField>();
    field->characterLimit = 200;
    std::string accents = "a";
    for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";  // 101 characters in 201 bytes
    field->setText(accents);
    EXPECT_EQ(field->text, accents);
    std::string twice = accents;
    twice.append(accents);  // 202 characters: the last two go, whole
    field->setText(twice);
    // Two characters of two bytes each are the 4 bytes dropped: 402 become 398, which is 200
    // characters.
    twice.resize(twice.size() - 4);
    EXPECT_EQ(field->text, twice);
    field->characterLimit = 3;
    // The literal is split because a hex escape takes in every hex digit behind it, so a c right
    // after \x8D would join the escape. The four escaped bytes are one character, the third, so
    // the limit of 3 drops only the c.
    field->setText(
        "ab\xF0\x9F\x8F\x8D"
        "c");
    EXPECT_EQ(field->text, "ab\xF0\x9F\x8F\x8D");
}

}  // namespace
}  // namespace dl
