#include "vehicle/CrashPanel.h"

#include "platform/engine/Node.h"
#include "vehicle/MotoStatus.h"
#include "vehicle/motostatusonline.h"
#include "vehicle/mstatusofline.h"

namespace dl {

bool CrashPanel::crashed(const Node& root) {
    if (auto* s = root.getComponent<MotoStatus>()) return s->dislodged;
    if (auto* s = root.getComponent<mstatusofline>()) return s->dislodged;
    if (auto* s = root.getComponent<motostatusonline>()) return s->dislodged;
    return false;
}

void CrashPanel::frameTick() {
    if (!panel) return;
    Node* v = vehicle.get();
    const bool on = v && crashed(*v);
    if (panel->activeSelf() != on) panel->setActive(on);
}

}  // namespace dl
