/*
 * Adds a button whose pivot equals its anchor, so a zero offset sets it flush in that corner.
 */
#include "content/common/Widgets.h"

namespace dl::widgets {

Button* button(Node& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 offset, Vec2 size) {
    auto* b = parent.createChild(name)->addComponent<Button>();
    b->anchor = anchor;
    b->pivot = anchor;
    b->offset = offset;
    b->size = size;
    b->label = label;
    return b;
}

}  // namespace dl::widgets
