#pragma once
// A toggle: a box with a tick and a label; a tap flips it.
#include <string>

#include "platform/ui/Event.h"
#include "platform/ui/widgets/Widget.h"

namespace dl {

class Toggle : public Widget {
public:
    Toggle() : Widget(Kind::Toggle) {}
    bool isOn = false;
    Event<bool> onValueChanged;
    std::string label;
    // Sets the value; the listeners hear of a change.
    void setIsOn(bool on);
    // A tap released over it flips it, while it is interactable.
    void onPointerUp(const PointerEvent& e) override;
};

}  // namespace dl
