#include "platform/ui/widgets/Widget.h"

#include "platform/engine/Node.h"
#include "platform/ui/widgets/Canvas.h"

namespace dl {

Widget::Rect Widget::rect(Vec2 canvasSize) const {
    // Parent rectangle: the nearest ancestor widget's, else the whole canvas.
    Rect parent{0, 0, canvasSize.x, canvasSize.y};
    for (Node* p = node().parent(); p; p = p->parent()) {
        if (auto* w = p->getComponent<Widget>()) {
            parent = w->rect(canvasSize);
            break;
        }
    }
    if (fillParent) return parent;
    Rect r;
    r.w = size.x;
    r.h = size.y;
    r.x = parent.x + anchor.x * parent.w + offset.x - pivot.x * size.x;
    r.y = parent.y + anchor.y * parent.h + offset.y - pivot.y * size.y;
    return r;
}

Widget::Rect Widget::layoutRect() const {
    const Canvas* c = node().getComponentInParent<Canvas>();
    return rect(c ? c->layoutSize : Vec2{1920, 1080});
}

namespace ui {
void pointerDown(Node& node, const PointerEvent& e) {
    for (PointerHandler* h : node.getComponents<PointerHandler>())
        if (h->isActiveAndEnabled()) h->onPointerDown(e);
}
void pointerUp(Node& node, const PointerEvent& e) {
    for (PointerHandler* h : node.getComponents<PointerHandler>()) h->onPointerUp(e);
}
void drag(Node& node, const PointerEvent& e) {
    for (PointerHandler* h : node.getComponents<PointerHandler>())
        if (h->isActiveAndEnabled()) h->onDrag(e);
}
}  // namespace ui

}  // namespace dl
