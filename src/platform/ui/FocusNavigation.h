#pragma once
// Key and pad focus, for UiSystem: the widget Enter or A uses. The arrows and the D-pad move it
// to the nearest widget that way among those a touch could press now (hidden ones and those under
// an open modal panel are skipped), left and right move a focused slider, Esc or B hides the
// ring; an open dropdown list takes these first, for its rows. The ring is drawn only while keys
// or a pad are in use; a touch hides it.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/Bindings.h"

namespace dl {

class DeviceControls;
class UiSystem;
class Widget;
class World;

class FocusNavigation {
public:
    FocusNavigation(World& world, UiSystem& ui, const DeviceControls& controls)
        : world_(world), ui_(ui), controls_(controls) {}

    Widget* focused() const { return focus_.get(); }
    // Whether the ring is drawn: something has the focus and keys or a pad are in use.
    bool shown() const { return shown_ && focus_; }
    // Puts the focus on a widget and shows the ring; null: no focus.
    void setFocus(Widget* w);
    // Buttons, toggles, sliders, dropdowns and input fields that take pointers and are usable.
    static bool focusable(const Widget& w);
    // The focusable widgets a touch could press now that no control of the table presses, in
    // drawing order.
    std::vector<Widget*> candidates() const;

    // A pointer went down: the ring hides.
    void hide() { shown_ = false; }
    // The widget it went down on, if any, takes the focus when it can.
    void touched(Widget* w);
    // A menu command for the open dropdown list: the arrows move over its rows, Enter or A picks
    // one, Esc or B closes it. False when no list is open.
    bool navigateOpenList(ui::NavCommand nav);
    // A menu command for the focus; Enter or A presses the focused widget as pointer `pointerId`.
    // False when it did nothing: nothing could take the focus, or Esc or B with the ring hidden.
    bool navigate(ui::NavCommand nav, int pointerId);
    // The old scene went, and its widgets with it.
    void sceneUnloaded() { focus_ = nullptr; }

private:
    World& world_;
    UiSystem& ui_;
    const DeviceControls& controls_;
    Ref<Widget> focus_;
    bool shown_ = false;
};

}  // namespace dl
