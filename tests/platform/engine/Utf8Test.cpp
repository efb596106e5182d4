/*
 * Checks the UTF-8 helpers on literal byte strings: counting and cutting by characters and by
 * UTF-16 units, then validity, control characters and blankness. Counts and cuts are tried on
 * well-formed text only; ill-formed bytes appear in the second test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Utf8.h"

namespace dl {
namespace {

std::string times(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(Utf8, CountsCharactersAndUtf16UnitsAndCutsOnlyBetweenCharacters) {
    const std::string moto = "\xF0\x9F\x8F\x8D";  // beyond the basic plane: two UTF-16 units
    struct Case {
        std::string text;
        std::size_t characters, units;
        std::size_t limit;
        std::string first;  // the first `limit` characters
    };
    // The two-byte character shows that limits count characters, not bytes: 50 keeps "a" and 49
    // pairs, 99 bytes in all. The last text is split into two literals because a hex escape would
    // otherwise swallow the 5.
    const Case cases[] = {
        {"", 0, 0, 3, ""},
        {"Ana", 3, 3, 2, "An"},
        {"a" + times("\xC3\xA9", 100), 101, 101, 200, "a" + times("\xC3\xA9", 100)},
        {"a" + times("\xC3\xA9", 100), 101, 101, 50, "a" + times("\xC3\xA9", 49)},
        {"x" + moto + "y", 3, 4, 2, "x" + moto},
        {"\xE2\x82\xAC"
         "5",
         2, 2, 1, "\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(utf8::valid(c.text));
        EXPECT_EQ(utf8::characters(c.text), c.characters);
        EXPECT_EQ(utf8::utf16Units(c.text), c.units);
        EXPECT_EQ(utf8::firstCharacters(c.text, c.limit), c.first);
    }
    // Units: the pair is kept whole or left out.
    EXPECT_EQ(utf8::firstUtf16Units("x" + moto, 2), "x");
    // One unit for "x" and two for the pair need a limit of 3; at 2 the pair would be split, so it
    // is dropped.
    EXPECT_EQ(utf8::firstUtf16Units("x" + moto, 3), "x" + moto);
}

TEST(Utf8, IllFormedBytesAndLineBreakingCharactersCountAsControls) {
    struct Case {
        const char* text;
        bool valid, control;
    };
    // Every ill-formed text must also report a control, so a caller testing only hasControl still
    // turns it away. The no-break space shares its lead byte with the next-line control but is not
    // one.
    const Case cases[] = {
        {"plain text", true, false},
        {"tab\there", true, true},
        {"line\nbreak", true, true},
        {"cr\r", true, true},
        {"del\x7f", true, true},
        {"nel\xC2\x85", true, true},
        {"ls\xE2\x80\xA8", true, true},
        {"no-break\xC2\xA0space", true, false},
        {"cut \xC3", false, true},
        {"overlong \xC0\xAF", false, true},
        {"surrogate \xED\xA0\x80", false, true},
        {"past the end \xF4\x90\x80\x80", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8::valid(c.text), c.valid);
        EXPECT_EQ(utf8::hasControl(c.text), c.control);
    }
    EXPECT_TRUE(utf8::blank(" \t\xE3\x80\x80"));
    EXPECT_FALSE(utf8::blank(" x "));
    // Ill-formed bytes do not count as blank space.
    EXPECT_FALSE(utf8::blank("\xC3"));
}

}  // namespace
}  // namespace dl
