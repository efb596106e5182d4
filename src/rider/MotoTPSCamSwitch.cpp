/*
 * Rewrites the chase camera's target on each late frame by priority: the outside character, then
 * the thrown body while its rider is dislodged, then the root of the ridden vehicle.
 */
#include "rider/MotoTPSCamSwitch.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "rider/MotoCamera.h"
#include "rider/RiderBones.h"
#include "vehicle/MotoStatus.h"

namespace dl {

void MotoTPSCamSwitch::start() {
    motoCamera = world().findObjectOfType<MotoCamera>();
    Node* ridden = target.get();
    // A set target ties the status to its own vehicle; otherwise whichever one the world finds is
    // used.
    motoStatus = ridden ? ridden->getComponentInOwnHierarchy<MotoStatus>() : world().findObjectOfType<MotoStatus>();
}

void MotoTPSCamSwitch::lateFrameTick() {
    if (!motoCamera) return missing_.report(*this, "motoCamera (the scene's MotoCamera)");
    if (Node* ext = externalCharacter.get()) {
        // An inactive outside character leaves the camera's target as it was and still blocks the
        // cases below.
        if (ext->activeInHierarchy()) motoCamera->target = ext;
        return;
    }
    if (motoStatus && motoStatus->dislodged && motoStatus->instantiatedRagdoll) {
        // A body without hips keeps the camera on its root.
        Node* body = motoStatus->instantiatedRagdoll.get();
        Node* hips = body->findChild(bones::hips);
        motoCamera->target = hips ? hips : body;
        return;
    }
    if (Node* t = target.get()) motoCamera->target = t->root();
}

}  // namespace dl
