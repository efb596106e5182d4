/*
 * Recomputes the panel's visibility on each frame tick instead of waiting for an event, writing
 * the panel state or the cause text only when it differs from what is already shown.
 */
#include "vehicle/CrashPanel.h"

#include "platform/engine/Node.h"
#include "platform/ui/widgets/Text.h"
#include "vehicle/CrashStatus.h"

namespace dl {

bool CrashPanel::crashed(const Node& root) {
    auto* s = root.getComponent<CrashStatus>();
    return s && s->dislodged;
}

void CrashPanel::frameTick() {
    if (!panel) return;
    Node* v = vehicle.get();
    const bool on = v && crashed(*v) && !standAside;
    if (panel->activeSelf() != on) panel->setActive(on);
    if (cause && on) {
        const std::string_view why = v->getComponent<CrashStatus>()->cause;
        if (cause->text != why) cause->text.assign(why);
    }
}

}  // namespace dl
