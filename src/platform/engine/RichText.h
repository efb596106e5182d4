#pragma once
// Rich text as the game writes it: <color=#rrggbb>…</color>, <color=#rrggbbaa>, a few colour
// names, and <b>…</b>. Tags nest; an unknown or unclosed tag is shown as plain text, so a
// player's name with a stray "<" still reads as typed.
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

std::vector<TextRun> parseRichText(std::string_view text, Vec4 baseColor, bool baseBold);
// The text without its tags.
std::string stripRichText(std::string_view text);
// "#rrggbb", "#rrggbbaa" or a colour name; false when it is neither.
bool parseColor(std::string_view s, Vec4& out);

}  // namespace dl
