#pragma once
// Scripts using a widget as a finger would, now, for UiSystem (the runner's select, slide, toggle
// and type find the widget by its node's name and come here): a tap opens the dropdown and a tap
// on a row picks it, the slider is dragged to the value, a tap flips the toggle, a tap focuses the
// field and the text is typed over its own and submitted. Values change through the widgets' own
// setters, so the same listeners fire. Each is false, and nothing happens, when no touch could
// reach the widget now.
#include <string>

#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl {

class UiSystem;

class ScriptedTouches {
public:
    explicit ScriptedTouches(UiSystem& ui) : ui_(ui) {}

    // Picks option `index` of the dropdown.
    bool select(Dropdown& d, int index);
    // Drags the slider to the value.
    bool slide(Slider& s, float value);
    // Flips the toggle.
    bool toggle(Toggle& t);
    // Types the text over the field's own and submits it; the field keeps no typing focus.
    bool type(InputField& f, const std::string& text);

private:
    void tap(Widget& w);
    UiSystem& ui_;
};

}  // namespace dl
