/*
 * Decides each tick whether the vehicle has crashed and applies the outcome. Contacts, the loop
 * test and the floor test only ever set dislodged; Tryagain clears it. The rule holds no state and
 * works on its caller's flag by reference, so other statuses can use it.
 */
#include "vehicle/mstatusofline.h"

#include "platform/engine/Node.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/CrashState.h"
#include "vehicle/MotoController.h"

namespace dl {

bool OfflineCrashRule::looped(const Transform& root) {
    const float pitch = root.eulerAngles().x;
    // 275 is the same angle as -85 degrees: a reading of 270 counts as looped, 280 does not.
    return pitch > 200 && pitch < 275;
}

bool OfflineCrashRule::loopedOrFallen(const Transform& root, const Transform& controllerRoot) {
    return looped(root) || controllerRoot.position().y < kFloor;
}

bool OfflineCrashRule::tick(Behaviour& owner, MotoController* mc, bool& dislodged, Node* inactiveColliders,
                            Node* camfps, Node* camppp, MissingReference& missing) {
    // Tested before the null check, so a loop is recorded even without a controller.
    if (looped(owner.transform())) dislodged = true;
    if (!mc) {
        missing.report(owner, "motoController (the root's MotoController)");
        return false;
    }
    if (mc->transform().position().y < kFloor) dislodged = true;
    // Called with either value of the flag, so the same line also undoes the crash once dislodged
    // is cleared.
    if (!applyCrashLines(*mc, {inactiveColliders, camfps, camppp}, dislodged, owner, missing)) return false;
    return applyCrashCentreOfMass(*mc, dislodged, owner, missing);
}

void mstatusofline::start() {
    motoController = getComponent<MotoController>();
    rb = getComponent<RigidBody>();
}

void mstatusofline::onContact(const Contact& contact) {
    if (contact.relativeSpeed > OfflineCrashRule::kImpactSpeed) dislodged = true;
}

void mstatusofline::frameTick() {
    OfflineCrashRule::tick(*this, motoController, dislodged, inactiveColliders, camfps, camppp, missing_);
    // Compared after the rule has run, so a loop or fall found in this tick is counted at once.
    if (dislodged && !prevDislodged) ++crashes_;
    prevDislodged = dislodged;
}

}  // namespace dl
