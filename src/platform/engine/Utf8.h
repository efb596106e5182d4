#pragma once
// Players' text as the game keeps it, in UTF-8: what the limits and checks on it need. Limits
// count characters (names in UTF-16 units, as a phone's text field counts them), never bytes,
// and a cut never leaves half a character. Client and server read text through the same rules.
#include <cstddef>
#include <string_view>

namespace dl::utf8 {

struct Decoded {
    char32_t code = 0;
    std::size_t bytes = 1;
    bool valid = false;  // false: an ill-formed byte, read as one byte on its own
};
// The character starting at text[at] (at < text.size()). Overlong forms, surrogates and values
// past U+10FFFF are ill formed.
Decoded decode(std::string_view text, std::size_t at);

bool valid(std::string_view text);
std::size_t characters(std::string_view text);
// Characters beyond the basic plane take two units.
std::size_t utf16Units(std::string_view text);
// The longest start of the text within the limit; never half a character.
std::string_view firstCharacters(std::string_view text, std::size_t limit);
std::string_view firstUtf16Units(std::string_view text, std::size_t limit);

// C0 and C1 controls, DEL and the line and paragraph separators: whatever could end a line of
// text, or fake the start of another.
bool isControl(char32_t c);
// Ill-formed UTF-8 counts as a control too: no text check may be passed by a byte it cannot read.
bool hasControl(std::string_view text);
// Unicode's white space, as a phone keyboard may type it (no-break and ideographic spaces too).
bool isWhiteSpace(char32_t c);
bool blank(std::string_view text);

}  // namespace dl::utf8
