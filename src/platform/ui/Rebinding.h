#pragma once
// Changing which keys and pad buttons reach the controls of a binding table, and those changes
// as one line of text to keep. A key or button is never left unbound by a change: the control
// that had it takes the changed control's old one in its place.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Bindings.h"

namespace dl::ui {

// The control's first key becomes `key` (its other keys stay). A control that had `key` takes
// the control's old first key where `key` stood, or just loses it when the control had none; a
// key the control held already only moves to the front.
void rebindKey(Bindings& bindings, std::size_t control, Key key);
// The same for the control's pad buttons; its trigger and stick stay as they are.
void rebindPadButton(Bindings& bindings, std::size_t control, PadButton button);

// The controls whose keys or pad buttons differ from `defaults`, matched by id, one entry each:
// "throttle=T,W|RB;brake=Down,S|LB"; empty when none do.
std::string changesText(const Bindings& defaults, const Bindings& current);
// `defaults` with the changes of such a text. An entry that cannot be read (an unknown control,
// key or button, no '=' or '|') leaves its control as it is and is said in `problems`, one line
// each, quoting the entry.
Bindings withChanges(const Bindings& defaults, std::string_view text, std::vector<std::string>& problems);

}  // namespace dl::ui
