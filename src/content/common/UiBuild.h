#pragma once
// Small builders for laying out screens in code: a canvas, a panel, a label, a button.
// Positions are in reference pixels (1920 × 1080): anchor and pivot 0..1, top left is 0,0.
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class World;
class Node;

namespace uib {

struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 100};
};

// The reference a canvas lays out by on a window taller than wide, fitted by its width.
constexpr Vec2 kPortraitReference{1080, 1920};

// Where a widget goes on a portrait canvas: its node's path under the canvas ("menn/Play").
struct Upright {
    const char* path;
    Place place;
};
// Lays a built canvas out for portrait too: its portrait reference and each widget's portrait
// placement. Gives back the paths that name no widget, so a renamed node shows in the tests.
std::vector<std::string> layOutUpright(Node& canvas, std::span<const Upright> places);
// The portrait placement of every widget of one node (a button may carry its own picture).
void placeUpright(Node& n, const Place& p);

// A root node with a Canvas, drawn above canvases of lower sort order.
Node* canvas(World& world, const std::string& name, int sortOrder = 0);
void place(Widget& w, const Place& p);
Image* panel(Node& parent, const std::string& name, const Place& p, Vec4 color);
// A panel covering its parent that swallows touches (modal panels, backgrounds).
Image* backdrop(Node& parent, const std::string& name, Vec4 color);
Text* label(Node& parent, const std::string& name, const std::string& text, const Place& p, float fontSize,
            Text::Align align = Text::Align::Center);
Button* button(Node& parent, const std::string& name, const std::string& label, const Place& p,
               const std::string& icon = {});

// A click handler that calls one operation of a behaviour, and nothing once it is gone.
template <class B>
auto call(B* behaviour, void (B::*op)()) {
    return [ref = Ref<B>(behaviour), op] {
        if (ref) (ref.get()->*op)();
    };
}

}  // namespace uib
}  // namespace dl
