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
    int value() const { return value_; }
    void setValue(int v);  // clamps, notifies on change
    void setValueWithoutNotify(int v);
    Event<int> onValueChanged;
    bool expanded = false;
    int highlighted = 0;  // the row keys and pads move over in the open list
    void open();
    void close() { expanded = false; }
    // Picks an option of the open list, as a tap on its row does, and closes the list.
    void choose(int i);
    // The open list: one row per option, each as tall as the box, below the box; above it when
    // they would run off the bottom of the screen, and where they fit neither way, ending at the
    // bottom of the screen, with rows shrunk if the screen cannot hold them all.
    Rect optionRect(int i) const;
    void onPointerUp(const PointerEvent& e) override;  // a tap opens or closes the list

private:
    int value_ = 0;
};

}  // namespace dl
