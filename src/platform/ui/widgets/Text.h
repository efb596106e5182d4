#pragma once
// A text widget: rich text (<color=#rrggbb>…</color>, <b>…</b>) laid out and wrapped in its
// rectangle, optionally kept to its last lines, as a log's window is.
#include <cstddef>
#include <string>

#include "platform/ui/widgets/Widget.h"

namespace dl {

class Text : public Widget {
public:
    Text() : Widget(Kind::Text) { raycastTarget = false; }
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }  // labels over a copy stay
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 36;
    Vec4 color{1, 1, 1, 1};
    Align align = Align::Center;
    bool richText = true;  // <color=#rrggbb>…</color>, <b>…</b>
    bool bold = false;
    int maxVisibleLines = 0;  // lines drawn at most, counted from the top, wrapped ones included; 0: all
    // A log's window: the line limit counts from the end, and lines that overflow the rectangle's
    // height go from the top, so the newest stays at the bottom, inside the box.
    bool keepLastLines = false;

    // Which of `laidOut` lines, wrapped ones included, are drawn in a rectangle `boxHeight` tall.
    struct LineSpan {
        std::size_t first = 0, count = 0;
    };
    static LineSpan visibleLines(std::size_t laidOut, int maxLines, bool keepLast, float boxHeight, float lineHeight);
};

}  // namespace dl
