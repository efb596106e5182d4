/*
 * Works widgets for scripts at once, without the event queue: each action first checks that the
 * widget is reachable and interactable, then taps it through UiSystem or calls its setter.
 */
#include "platform/ui/ScriptedTouches.h"

#include "platform/ui/UiSystem.h"

namespace dl {

// Releasing at once frees the script pointer; pressWidget ignores a pointer that still holds
// something.
void ScriptedTouches::tap(Widget& w) {
    ui_.pressWidget(ui::kScriptPointer, w);
    ui_.release(ui::kScriptPointer);
}

bool ScriptedTouches::select(Dropdown& d, int index) {
    if (!ui_.reachable(d) || !d.interactable) return false;
    if (!d.expanded) tap(d);
    d.choose(index);
    return true;
}

bool ScriptedTouches::slide(Slider& s, float value) {
    if (!ui_.reachable(s) || !s.interactable) return false;
    s.setValue(value);
    return true;
}

bool ScriptedTouches::toggle(Toggle& t) {
    if (!ui_.reachable(t) || !t.interactable) return false;
    tap(t);
    return true;
}

bool ScriptedTouches::type(InputField& f, const std::string& text) {
    if (!ui_.reachable(f) || !f.interactable) return false;
    tap(f);
    // Typed into as if focused; afterwards no field has the typing focus, whatever the submit asked.
    InputField* had = ui_.focusedField();
    // The focus is set by hand here, without setTypingFocus, so the previous field's flag must be
    // cleared by hand too.
    if (had && had != &f) had->focused = false;
    f.focused = true;
    f.setText(text);
    f.submit();
    f.focused = false;
    ui_.focused_ = nullptr;
    return true;
}

}  // namespace dl
