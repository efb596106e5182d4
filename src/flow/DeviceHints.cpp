/*
 * Rewrites the hint labels when the first pad is connected, the last one is removed or the binding
 * table's version changes, and leaves them alone on other frames.
 */
#include "flow/DeviceHints.h"

#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

namespace dl {

void DeviceHints::frameTick() {
    UiSystem* sys = UiSystem::of(world());
    if (!sys || !texts) return;
    const int pad = sys->padsConnected() > 0 ? 1 : 0;
    if (pad == shownPad_ && sys->bindingsVersion() == shownVersion_) return;
    shownPad_ = pad;
    shownVersion_ = sys->bindingsVersion();
    const std::vector<std::string> made = texts(sys->bindings(), pad == 1);
    // Stops at the shorter list, so surplus labels keep their text.
    for (std::size_t i = 0; i < lines.size() && i < made.size(); ++i)
        if (lines[i]) lines[i]->text = made[i];
}

}  // namespace dl
