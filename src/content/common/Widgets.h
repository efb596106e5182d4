#pragma once
// Small builders for the HUD and menus laid out in code.
#include <string>

#include "platform/engine/Node.h"
#include "platform/ui/widgets/Button.h"

namespace dl::widgets {

// A labelled button placed by its corner `anchor` of the parent (the pivot sits on the same
// corner), `offset` and `size` in reference pixels.
Button* button(Node& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 offset, Vec2 size);

}  // namespace dl::widgets
