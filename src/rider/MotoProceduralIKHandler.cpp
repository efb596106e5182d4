/*
 * Poses two IK targets from the vehicle's lean. The targets are looked up once, through the
 * constraints of the MotoAnimController on this node, and the chest's resting position is kept, so
 * each frame writes a whole pose from it and the lean never accumulates.
 */
#include "rider/MotoProceduralIKHandler.h"

#include "platform/anim/Constraints.h"
#include "platform/engine/Node.h"
#include "rider/MotoAnimController.h"
#include "vehicle/MotoController.h"

namespace dl {

void MotoProceduralIKHandler::start() {
    motoAnimController = getComponent<MotoAnimController>();
    if (!motoAnimController) return missing_.report(*this, "motoAnimController (a MotoAnimController on this node)");
    if (Node* n = motoAnimController->hipIK)
        if (auto* c = n->getComponent<MultiParentConstraint>(); c && !c->sources.empty())
            hipIKTarget = c->sources[0].object;
    if (Node* n = motoAnimController->chestIK)
        if (auto* c = n->getComponent<TwoBoneIKConstraint>()) chestIKTarget = c->target;
    if (chestIKTarget) chestOffset = chestIKTarget->transform().localPosition();
}

void MotoProceduralIKHandler::frameTick() {
    if (!motoController) return missing_.report(*this, "motoController");
    // Both targets come from the animation controller's constraints, found at start.
    if (!chestIKTarget) return missing_.report(*this, "chestIKTarget (motoAnimController.chestIK's target)");
    // Both targets are checked before the first write, so a missing hip target leaves the chest
    // unposed too.
    if (!hipIKTarget) return missing_.report(*this, "hipIKTarget (motoAnimController.hipIK's first source)");
    const float lean = motoController->turnLeanAmount;
    // A lean of 30 shifts the chest 0.15 along x, twists it by -15 and rolls it by -30.
    chestIKTarget->transform().setLocalPosition(chestOffset + Vec3(0.005f * lean, 0, 0));
    chestIKTarget->transform().setLocalEulerAngles({20, -0.5f * lean, -lean});
    hipIKTarget->transform().setLocalEulerAngles({20, 0, -lean});
}

}  // namespace dl
