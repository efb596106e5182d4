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
    void setIsOn(bool on);
    void onPointerUp(const PointerEvent& e) override;
};

}  // namespace dl
