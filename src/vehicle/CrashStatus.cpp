/*
 * Gathers the reasons for a crash into one flag and applies the result. A contact only raises the
 * flag; the offline rule's frame tick then adds the loop and floor tests, writes the matching
 * vehicle state and counts the change.
 */
#include "vehicle/CrashStatus.h"

#include "platform/engine/Node.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/CrashState.h"
#include "vehicle/MotoController.h"

namespace dl {

void CrashStatus::start() {
    motoController = getComponent<MotoController>();
    rb = getComponent<RigidBody>();
}

void CrashStatus::onContact(const Contact& contact) {
    if (crashesOn(contact)) dislodged = true;
}

bool CrashStatus::looped(const Transform& root) {
    // Nose-up angles read down from 360: 80 degrees up reads 280 and still rides, 90 reads 270 and
    // counts as looped.
    const float pitch = root.eulerAngles().x;
    return pitch > 200 && pitch < 275;
}

bool CrashStatus::loopedOrFallen(const Transform& root, const Transform& controllerRoot) {
    return looped(root) || controllerRoot.position().y < kFloor;
}

void OfflineCrashRule::frameTick() {
    if (!actsHere()) return;
    applyRule();
    if (!dislodged) cause = {};
    // Counts the change from riding to crashed, so a crash lasting 100 ticks adds one.
    if (dislodged && !prevDislodged) ++crashes_;
    prevDislodged = dislodged;
}

void OfflineCrashRule::applyRule() {
    if (looped(transform())) dislodged = true;
    if (!motoController) return missing_.report(*this, "motoController (the root's MotoController)");
    MotoController& mc = *motoController;
    if (mc.transform().position().y < kFloor) dislodged = true;
    if (!applyCrashLines(crashRigOf(mc), {inactiveColliders, camfps, camppp}, dislodged, *this, missing_)) return;
    applyCrashCentreOfMass(crashRigOf(mc), dislodged, *this, missing_);
}

}  // namespace dl
