#pragma once
// The named icons widgets draw ("pause", "play", "left", "right", "up", "down", "retry", "camera",
// "menu", "lock", "ticket"), as shapes in a Dear ImGui draw list.
#include <imgui.h>

#include <string>

namespace dl::icons {

// Draws the icon `size` screen pixels across about a centre; an unknown name draws a dot rather
// than nothing.
void draw(ImDrawList* dl, const std::string& name, ImVec2 centre, float size, ImU32 color);

}  // namespace dl::icons
