#pragma once
// A small screen for the drawing tests, built apart from the window's header (both name an Image).
namespace dl {
class World;
namespace probe {
// A green-when-pressed button "forward" at reference (1500, 700)-(1800, 1000), a white text
// "HELLO" at (200, 100)-(900, 300), on a plain canvas.
void build(World& world);
bool pressed(World& world);
void setScreen(World& world, float w, float h);
bool helpVisible(World& world);
}  // namespace probe
}  // namespace dl
