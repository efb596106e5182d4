#pragma once
// The desktop's pages of the menu's settings panel, beside its own rows: the tabs GENERAL (the
// rows), CONTROLS (every control of the key and pad table with its keys and pad buttons, each
// rebound by choosing it and pressing the new one, and RESET), DISPLAY (fullscreen and the window
// size) and SOUND (the engine, effects and interface volumes under the master VOLUME). Widgets
// are named after their fields, cells after their control: "keythrottle", "padthrottle".
#include <string>
#include <vector>

#include "platform/ui/Bindings.h"

namespace dl {

class Node;

// The tabs "generaltab", "controlstab", "displaytab", "soundtab" and the pages "controlspage",
// "displaypage", "soundpage" over the panel's rows, built last so they lie on top.
void addDesktopPages(Node& settingsPanel);
// The settings screen's hints about moving around the menus, naming the pad's buttons with `pad`
// and the keys without.
std::vector<std::string> deviceHintTexts(const ui::Bindings& bindings, bool pad);

}  // namespace dl
