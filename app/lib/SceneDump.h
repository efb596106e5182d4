#pragma once
// The scene as scripts see it: one JSON line
//   {"scene":{"name":N,"nodes":[{"path":P,"active":B,"components":[{"type":T,"enabled":B,...}]}]}}
// with every node, inactive ones too, depth first from each root. A component adds what the
// player sees of it: a renderer its "materials" (name and colour), a text, button or input field
// its "text", a dropdown its "options" and "value", a slider its "value", a toggle its "value"
// and "text".
#include <string>

namespace dl {
class World;
}

namespace dl::app {

std::string sceneLine(World& world);

}  // namespace dl::app
