#pragma once
// A dropdown: a box showing the chosen option that opens a list of them all.
#include <string>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/widgets/Widget.h"

namespace dl {

class Dropdown : public Widget {
public:
    Dropdown() : Widget(Kind::Dropdown) {}
    std::vector<std::string> options;
    // The chosen option's index.
    int value() const { return value_; }
    // Clamps to the options, notifies on change.
    void setValue(int v);
    // The same without notifying: a stored value shown again.
    void setValueWithoutNotify(int v);
    Event<int> onValueChanged;
    bool expanded = false;
    int highlighted = 0;  // the row keys and pads move over in the open list
    // Opens the list on the chosen option, while it is interactable.
    void open();
    void close() { expanded = false; }
    // Picks an option of the open list, as a tap on its row does, and closes the list.
    void choose(int i);
    // The open list: one row per option, each as tall as the box, below the box; above it when
    // they would run off the bottom of the screen, and where they fit neither way, ending at the
    // bottom of the screen, with rows shrunk if the screen cannot hold them all.
    Rect optionRect(int i) const;
    // A tap opens or closes the list.
    void onPointerUp(const PointerEvent& e) override;

private:
    int value_ = 0;
};

}  // namespace dl
