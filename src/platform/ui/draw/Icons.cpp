/*
 * Builds each named icon from filled triangles, rectangles, circles and stroked arcs around a
 * centre. Nearly all measures are fractions of the size, so the shapes scale with it, and later
 * shapes cover earlier ones in the same icon.
 */
#include "platform/ui/draw/Icons.h"

#include <cmath>

namespace dl::icons {

void draw(ImDrawList* dl, const std::string& name, ImVec2 c, float size, ImU32 color) {
    const float h = size * 0.5f;
    auto tri = [&](ImVec2 a, ImVec2 b, ImVec2 d) { dl->AddTriangleFilled(a, b, d, color); };
    if (name == "pause") {
        // At size 40, h is 20 and a bar is 8.8 wide: the bars span -14 to -5.2 and 5.2 to 14 from
        // the centre.
        const float bw = size * 0.22f;
        dl->AddRectFilled({c.x - h * 0.7f, c.y - h}, {c.x - h * 0.7f + bw, c.y + h}, color, bw * 0.3f);
        dl->AddRectFilled({c.x + h * 0.7f - bw, c.y - h}, {c.x + h * 0.7f, c.y + h}, color, bw * 0.3f);
    } else if (name == "play" || name == "right") {
        tri({c.x - h * 0.7f, c.y - h}, {c.x + h, c.y}, {c.x - h * 0.7f, c.y + h});
    } else if (name == "left") {
        tri({c.x + h * 0.7f, c.y - h}, {c.x - h, c.y}, {c.x + h * 0.7f, c.y + h});
    } else if (name == "up") {
        tri({c.x - h, c.y + h * 0.7f}, {c.x, c.y - h}, {c.x + h, c.y + h * 0.7f});
    } else if (name == "down") {
        tri({c.x - h, c.y - h * 0.7f}, {c.x, c.y + h}, {c.x + h, c.y - h * 0.7f});
    } else if (name == "retry") {
        const float r = h * 0.8f, t = size * 0.12f;
        // Screen y grows downwards, so angles run clockwise. The arc leaves a gap on the right,
        // from 0.2 radians above the horizontal to 0.6 below it.
        dl->PathArcTo(c, r, 0.6f, 2 * 3.14159f - 0.2f, 24);
        dl->PathStroke(color, 0, t);
        // The arrowhead sits where the arc starts, so this angle must match the one given to
        // PathArcTo.
        const ImVec2 tip{c.x + r * std::cos(0.6f), c.y + r * std::sin(0.6f)};
        tri({tip.x - t * 1.6f, tip.y - t * 0.2f}, {tip.x + t * 1.4f, tip.y - t * 0.6f}, {tip.x, tip.y + t * 1.6f});
    } else if (name == "camera") {
        dl->AddRectFilled({c.x - h, c.y - h * 0.6f}, {c.x + h, c.y + h * 0.7f}, color, size * 0.08f);
        dl->AddRectFilled({c.x - h * 0.4f, c.y - h * 0.85f}, {c.x + h * 0.2f, c.y - h * 0.5f}, color, 2);
        // The smaller disc drawn next covers the middle of this one, leaving a dark ring as the
        // lens.
        dl->AddCircleFilled({c.x, c.y + h * 0.05f}, h * 0.42f, IM_COL32(0, 0, 0, 160));
        dl->AddCircleFilled({c.x, c.y + h * 0.05f}, h * 0.25f, color);
    } else if (name == "menu") {
        const float t = size * 0.13f;
        for (int i = -1; i <= 1; ++i)
            dl->AddRectFilled({c.x - h, c.y + i * h * 0.65f - t / 2}, {c.x + h, c.y + i * h * 0.65f + t / 2}, color,
                              t / 2);
    } else if (name == "lock") {
        // From pi to 2 pi is the upper half circle with y downwards; its ends meet the top edge of
        // the body.
        dl->PathArcTo({c.x, c.y - h * 0.15f}, h * 0.45f, 3.14159f, 2 * 3.14159f, 12);
        dl->PathStroke(color, 0, size * 0.1f);
        dl->AddRectFilled({c.x - h * 0.7f, c.y - h * 0.15f}, {c.x + h * 0.7f, c.y + h * 0.8f}, color, size * 0.06f);
    } else if (name == "ticket") {
        dl->AddRectFilled({c.x - h, c.y - h * 0.55f}, {c.x + h, c.y + h * 0.55f}, color, size * 0.08f);
        // The notches on its sides, punched out in the background's dark.
        dl->AddCircleFilled({c.x - h, c.y}, h * 0.22f, IM_COL32(0, 0, 0, 200));
        dl->AddCircleFilled({c.x + h, c.y}, h * 0.22f, IM_COL32(0, 0, 0, 200));
    } else {
        dl->AddCircleFilled(c, h * 0.5f, color);  // unknown icon: a dot rather than nothing
    }
}

}  // namespace dl::icons
