#pragma once
// A small screen for the drawing tests, built apart from the window's header (both name an Image).
#include <vector>

namespace dl {
class World;
namespace probe {
// A green-when-pressed button "forward" at reference (1500, 700)-(1800, 1000), a white text
// "HELLO" at (200, 100)-(900, 300), on a plain canvas.
void build(World& world);
bool pressed(World& world);
// The text's words, a smaller size to fit four lines, its line limit and whether it keeps the last.
void setHello(World& world, const char* text, int maxVisibleLines, bool keepLastLines = false);
// The text's colour's alpha: 0 see-through, 1 opaque.
void setHelloAlpha(World& world, float alpha);
void setScreen(World& world, float w, float h);
bool helpVisible(World& world);
// One of every widget kind in a grid on a canvas of its own; returns their rectangles in
// reference pixels (x, y, w, h) with a name each.
struct Placed {
    const char* name;
    float x, y, w, h;
};
std::vector<Placed> buildGallery(World& world);
// Two pictures on a canvas of their own, each a square at reference (x, 90)-(x + 540, 630): the
// file `path` at x = 90, and `missing` at x = 990.
void buildPictures(World& world, const char* path, const char* missing);
}  // namespace probe
}  // namespace dl
