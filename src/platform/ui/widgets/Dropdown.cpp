/*
 * Keeps the chosen index within the options and works out where the rows of the open list lie. A
 * tap on the box opens or closes the list; a pick comes through choose(), which passes it to
 * setValue(), so listeners hear only of a real change.
 */
#include "platform/ui/widgets/Dropdown.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/Node.h"
#include "platform/ui/widgets/Canvas.h"

namespace dl {

void Dropdown::setValue(int v) {
    // Empty options need their own case: clamp must not get an upper bound of -1.
    v = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Dropdown::setValueWithoutNotify(int v) {
    value_ = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
}

void Dropdown::open() {
    if (!interactable) return;
    expanded = true;
    highlighted = value_;
}

void Dropdown::choose(int i) {
    expanded = false;
    if (interactable) setValue(i);
}

Widget::Rect Dropdown::optionRect(int i) const {
    const Rect box = layoutRect();
    const Canvas* c = node().getComponentInParent<Canvas>();
    const float bottom = c ? c->layoutSize.y : 1080;
    const float n = float(std::max<std::size_t>(1, options.size()));
    // Rows as tall as the box, smaller when that many would not fit on the screen at all.
    Rect row = box;
    // On a canvas 1080 tall, 30 options get rows of at most 36.
    row.h = std::min(box.h, bottom / n);
    const float height = row.h * n;
    float top = box.y + box.h;
    // A box at y 900, 60 tall, with five options needs 300: 960 + 300 passes 1080, so the list
    // starts at 600, above the box.
    if (top + height > bottom) top = box.y - height >= 0 ? box.y - height : bottom - height;
    row.y = top + row.h * float(i);
    return row;
}

void Dropdown::onPointerUp(const PointerEvent& e) {
    if (!interactable || !e.releasedInside) return;
    if (expanded) close();
    else open();
}

}  // namespace dl
