#pragma once
// A button: press and release events for held controls (throttle, tricks) and a click for menus.
// Several pointers may hold it at once; it counts as pressed while any does.
#include <string>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/widgets/Widget.h"

namespace dl {

class Button : public Widget {
public:
    Button() : Widget(Kind::Button) {}
    Event<> onClick;    // pointer released over the button it went down on
    Event<> onPress;    // pointer down
    Event<> onRelease;  // pointer up, wherever it is
    Vec4 normalColor{0.1f, 0.1f, 0.12f, 0.55f};
    Vec4 pressedColor{0.95f, 0.55f, 0.1f, 0.8f};
    std::string label;  // drawn centred when no child Text says otherwise
    std::string icon;   // a named icon the drawing knows ("pause", "retry", "camera", "left"…)
    float fontSize = 40;
    Vec4 labelColor{1, 1, 1, 1};
    float cornerRadius = 24;
    // Held by any pointer now.
    bool pressed() const { return !pointers_.empty(); }

    // A pointer that does not hold it yet presses it, while it is interactable.
    void onPointerDown(const PointerEvent& e) override;
    // A pointer that holds it lets go: a release, and a click when it ended over the button.
    void onPointerUp(const PointerEvent& e) override;
    // A hidden button lets go of its pointers.
    void onDisable() override;

    // Whether the latest release ended over this button (the pointer-up event's flag).
    bool releasedInside = false;

private:
    std::vector<int> pointers_;
};

}  // namespace dl
