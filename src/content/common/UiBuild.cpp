/*
 * Creates canvases and widgets in code and hands back pointers through which the caller sets the
 * rest. The first layout goes into a widget's own fields; layOutUpright adds a second one for
 * portrait to the widgets it finds by path, so it has to run after their nodes are made.
 */
#include "content/common/UiBuild.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Canvas.h"

namespace dl::uib {

Node* canvas(World& world, const std::string& name, int sortOrder) {
    Node* n = world.createRoot(name);
    n->addComponent<Canvas>()->sortOrder = sortOrder;
    return n;
}

void place(Widget& w, const Place& p) {
    w.anchor = p.anchor;
    w.pivot = p.pivot;
    w.offset = p.offset;
    w.size = p.size;
}

std::vector<std::string> layOutUpright(Node& canvas, std::span<const Upright> places) {
    if (auto* c = canvas.getComponent<Canvas>()) c->portraitReference = kPortraitReference;
    std::vector<std::string> missing;
    for (const Upright& u : places) {
        Node* n = canvas.findPath(u.path);
        // A node without a widget counts as missing too. The loop goes on, so one wrong path does
        // not cost the others their placement.
        if (!n || !n->getComponent<Widget>()) {
            missing.emplace_back(u.path);
            continue;
        }
        placeUpright(*n, u.place);
    }
    return missing;
}

void placeUpright(Node& n, const Place& p) {
    // Written beside the ordinary placement, which stays as it was.
    for (Widget* w : n.getComponents<Widget>()) w->portrait = Widget::Placement{p.anchor, p.pivot, p.offset, p.size};
}

Image* panel(Node& parent, const std::string& name, const Place& p, Vec4 color) {
    auto* img = parent.createChild(name)->addComponent<Image>();
    place(*img, p);
    img->color = color;
    return img;
}

Image* backdrop(Node& parent, const std::string& name, Vec4 color) {
    auto* img = parent.createChild(name)->addComponent<Image>();
    // Takes the place of anchor, offset and size, which is why no Place is asked for.
    img->fillParent = true;
    img->color = color;
    // Rounded corners would leave the parent's corners uncovered.
    img->cornerRadius = 0;
    img->raycastTarget = true;
    return img;
}

Text* label(Node& parent, const std::string& name, const std::string& text, const Place& p, float fontSize,
            Text::Align align) {
    auto* t = parent.createChild(name)->addComponent<Text>();
    place(*t, p);
    t->text = text;
    t->fontSize = fontSize;
    t->align = align;
    return t;
}

Button* button(Node& parent, const std::string& name, const std::string& label, const Place& p,
               const std::string& icon) {
    auto* b = parent.createChild(name)->addComponent<Button>();
    place(*b, p);
    b->label = label;
    b->icon = icon;
    return b;
}

}  // namespace dl::uib
