/*
 * Applies the shared offline rule to the local player's copy and counts its crashes. A contact
 * only sets dislodged; the next tick acts on it.
 */
#include "vehicle/motostatusonline.h"

#include "platform/engine/Node.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/MotoController.h"
#include "vehicle/mstatusofline.h"

namespace dl {

void motostatusonline::start() {
    motoController = getComponent<MotoController>();
    rb = getComponent<RigidBody>();
}

void motostatusonline::onContact(const Contact& contact) {
    if (contact.relativeSpeed > OfflineCrashRule::kImpactSpeed) dislodged = true;
}

void motostatusonline::frameTick() {
    if (!localPlayers()) return;
    OfflineCrashRule::tick(*this, motoController, dislodged, inactiveColliders, camfps, camppp, missing_);
    // Counts the change into the crashed state, so staying down adds nothing.
    if (dislodged && !prevDislodged) ++crashes_;
    prevDislodged = dislodged;
}

}  // namespace dl
