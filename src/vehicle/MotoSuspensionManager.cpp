/*
 * Drives the suspension of a rig from outside the controller's object: awake prepares the joints,
 * and each tick passes the parts to the shared visuals routine.
 */
#include "vehicle/MotoSuspensionManager.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "vehicle/MotoController.h"
#include "vehicle/Suspension.h"

namespace dl {

void MotoSuspensionManager::awake() {
    motoController = node().getComponentInOwnHierarchy<MotoController>();
    // Joints are sprung or locked by enable as it stands now; changing it later affects only the
    // visuals in frameTick.
    setUpSuspension(*this);
}

void MotoSuspensionManager::frameTick() {
    if (!enable) return;
    Node* handles = nullptr;
    if (motoController) handles = motoController->motoGeometry.handles;
    else  // the fork has no handlebar to follow; the spring still moves
        missing_.check(!frontSuspensionMesh, *this, "no MotoController in the scene for frontSuspensionMesh to follow");
    moveSuspensionVisuals(SuspensionParts{frontSuspensionMesh, handles, rSuspension, spring, initialSpringScale});
}

}  // namespace dl
