#pragma once
// What the menu's panel buttons share: show one panel, hide another. A panel not set is reported
// once by name and the switch does nothing, as a button wired to nothing would.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

inline void switchPanels(const Behaviour& owner, MissingReference& missing, const Ref<Node>& shown,
                         const Ref<Node>& hidden, const char* shownName, const char* hiddenName) {
    // Both checked, so each gap gets its line.
    const bool shownSet = missing.check(static_cast<bool>(shown), owner, std::string(shownName) + " is not set");
    const bool hiddenSet = missing.check(static_cast<bool>(hidden), owner, std::string(hiddenName) + " is not set");
    if (!shownSet || !hiddenSet) return;
    hidden->setActive(false);
    shown->setActive(true);
}

}  // namespace dl
