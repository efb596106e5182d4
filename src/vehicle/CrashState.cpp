/*
 * Puts a vehicle into its ridden or crashed state from one flag. Both functions write absolute
 * values rather than toggling, so a caller can repeat them every tick, and passing the opposite
 * flag reverses an earlier call. They work in a fixed order and stop at the first missing required
 * reference, reporting it against the owner.
 */
#include "vehicle/CrashState.h"

#include "platform/engine/Log.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace dl {

namespace {
bool setWheelCollider(Node* wheel, bool on, Behaviour& owner, MissingReference& missing, const char* name) {
    auto* c = wheel ? wheel->getComponent<SphereCollider>() : nullptr;
    if (!c) {
        missing.report(owner, std::string("motoController.motoGeometry.") + name + " sphere collider");
        return false;
    }
    c->setEnabled(on);
    return true;
}
}  // namespace

bool applyCrashLines(const CrashRig& rig, const CrashViews& v, bool crashed, Behaviour& owner,
                     MissingReference& missing) {
    if (!setWheelCollider(rig.fPhysicsWheel, !crashed, owner, missing, "fPhysicsWheel")) return false;
    if (!setWheelCollider(rig.rPhysicsWheel, !crashed, owner, missing, "rPhysicsWheel")) return false;
    if (v.inactiveColliders) v.inactiveColliders->setActive(crashed);
    if (!v.camfps) {
        missing.report(owner, "camfps");
        return false;
    }
    v.camfps->setActive(!crashed);
    if (!v.camppp) {
        missing.report(owner, "camppp");
        return false;
    }
    v.camppp->setActive(crashed);
    // Switched last, so a missing wheel collider or camera leaves the controller as it was before
    // the call.
    rig.controller.setEnabled(!crashed);
    return true;
}

bool applyCrashCentreOfMass(const CrashRig& rig, bool crashed, Behaviour& owner, MissingReference& missing) {
    if (!rig.rb) {
        missing.report(owner, "motoController.rb");
        return false;
    }
    if (!crashed) {
        // This is the plain offset from the rig, without the forward shift the controller's own
        // step adds under straight throttle.
        rig.rb->setCenterOfMass(rig.centerOfMassOffset);
        return true;
    }
    auto* box = rig.controller.node().getComponent<BoxCollider>();
    if (!box) {
        missing.report(owner, "the vehicle root's box collider");
        return false;
    }
    rig.rb->setCenterOfMass(box->center);
    return true;
}

}  // namespace dl
