// Keys and pad buttons on the controls of the table: pressing, letting go, and pressing again in
// a new scene what is still held.
#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace dl {

void UiSystem::deviceButton(bool down, int pointerId, const std::vector<int>& controls, ui::NavCommand nav) {
    using ui::NavCommand;
    if (!down) {
        for (int c : controls) controlUp(pointerId, c);
        release(pointerId);  // a widget the focus pressed
        heldControls_.erase(pointerId);
        return;
    }
    // An open list lies over everything and takes the menu keys first.
    if (nav != NavCommand::None && navigateOpenList(nav)) return;
    bool acted = false, help = false;
    for (int c : controls) {
        if (bindings_.controls[c].togglesHelp) {
            help = true;
        } else if (controlDown(pointerId, c)) {
            acted = true;
            std::vector<int>& held = heldControls_[pointerId];
            if (std::find(held.begin(), held.end(), c) == held.end()) held.push_back(c);  // not on key repeat
        }
    }
    if (acted) return;
    if (nav != NavCommand::None && navigate(nav, pointerId)) return;
    if (help) helpVisible_ = !helpVisible_;
}

void UiSystem::repressHeldControls() {
    repressHeld_ = false;
    for (auto it = heldControls_.begin(); it != heldControls_.end();) {
        std::vector<int>& controls = it->second;
        const int pointer = it->first;
        const auto lost = [&](int c) { return !controlDown(pointer, c); };
        controls.erase(std::remove_if(controls.begin(), controls.end(), lost), controls.end());
        it = controls.empty() ? heldControls_.erase(it) : std::next(it);
    }
}

}  // namespace dl
