/*
 * Places a widget from its ancestors' rectangles and hands pointer events to the handlers on a
 * node. Nothing is cached: rect() climbs the tree on each call, so a moved ancestor shows at once.
 */
#include "platform/ui/widgets/Widget.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Canvas.h"

namespace dl {

Widget::Rect Widget::rect(Vec2 canvasSize) const {
    // Parent rectangle: the nearest ancestor widget's, else the whole canvas.
    Rect parent{0, 0, canvasSize.x, canvasSize.y};
    // Ancestors without a widget are passed over; the nearest widget's own call climbs further.
    for (Node* p = node().parent(); p; p = p->parent()) {
        if (auto* w = p->getComponent<Widget>()) {
            parent = w->rect(canvasSize);
            break;
        }
    }
    if (fillParent) return parent;
    const bool upright = portrait && canvasSize.y > canvasSize.x;
    // The portrait placement replaces all four values together, never some of them.
    const Vec2 a = upright ? portrait->anchor : anchor, pv = upright ? portrait->pivot : pivot;
    const Vec2 o = upright ? portrait->offset : offset, sz = upright ? portrait->size : size;
    Rect r;
    r.w = sz.x;
    r.h = sz.y;
    // In a parent 1920 wide at x 0, anchor and pivot 0.5 with size 100 and no offset give 960 - 50
    // = 910.
    r.x = parent.x + a.x * parent.w + o.x - pv.x * sz.x;
    r.y = parent.y + a.y * parent.h + o.y - pv.y * sz.y;
    return r;
}

Widget::Rect Widget::layoutRect() const {
    const Canvas* c = node().getComponentInParent<Canvas>();
    return rect(c ? c->layoutSize : Vec2{1920, 1080});
}

namespace ui {
namespace {
// Does nothing for a node outside a World or while no watch is set.
void tellWatch(Node& node, const PointerEvent& e, bool down) {
    if (World* w = node.world())
        if (auto* watch = w->service<PointerWatch>()) watch->delivered(node, e, down);
}
}  // namespace

void pointerDown(Node& node, const PointerEvent& e) {
    tellWatch(node, e, true);
    for (PointerHandler* h : node.getComponents<PointerHandler>())
        if (h->isActiveAndEnabled()) h->onPointerDown(e);
}
// Unlike a press or a drag, a release also reaches disabled handlers, so one disabled during a
// press can still end it.
void pointerUp(Node& node, const PointerEvent& e) {
    tellWatch(node, e, false);
    for (PointerHandler* h : node.getComponents<PointerHandler>()) h->onPointerUp(e);
}
void drag(Node& node, const PointerEvent& e) {
    for (PointerHandler* h : node.getComponents<PointerHandler>())
        if (h->isActiveAndEnabled()) h->onDrag(e);
}
}  // namespace ui

}  // namespace dl
