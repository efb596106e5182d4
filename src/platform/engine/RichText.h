#pragma once
// Rich text as the game writes it: <color=#rrggbb>…</color> (or </color=#rrggbb>), <color=#rrggbbaa>,
// a few colour names, and <b>…</b>. Tags nest; an unknown or unclosed tag is shown as plain text,
// so a player's name with a stray "<" still reads as typed.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace dl {

struct TextRun {
    std::string text;
    Vec4 color{1, 1, 1, 1};
    bool bold = false;
};

// The text as runs of one colour and weight, from the base colour and weight outwards.
std::vector<TextRun> parseRichText(std::string_view text, Vec4 baseColor, bool baseBold);
// The text without its tags.
std::string stripRichText(std::string_view text);

// The same with kept buffers, for what is drawn every frame: once they have grown, parsing
// allocates nothing. What it returns stays valid until its next call.
class RichTextParser {
public:
    std::span<const TextRun> parse(std::string_view text, Vec4 baseColor, bool baseBold);
    const std::string& strip(std::string_view text);

private:
    std::vector<TextRun> runs_;  // the first used_ are this parse's; the rest keep their room
    std::size_t used_ = 0;
    std::vector<Vec4> colors_;
    std::string current_, plain_;
};
// "#rrggbb", "#rrggbbaa" or a colour name; false when it is neither.
bool parseColor(std::string_view s, Vec4& out);

}  // namespace dl
