/*
 * Puts a vehicle into its ridden or crashed state by writing fixed values chosen by one flag, not
 * by toggling, so a crash status can call in on every tick. The offline rule runs applyCrashLines
 * first and goes on to the centre of mass if that returned true. A missing required reference is
 * reported against the owner and ends the call.
 */
#include "vehicle/CrashState.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/engine/MissingReference.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {
bool setWheelCollider(Node* wheel, bool on, Behaviour& owner, MissingReference& missing, const char* name) {
    auto* c = wheel ? wheel->getComponent<SphereCollider>() : nullptr;
    // A null wheel and a wheel without a sphere collider are reported alike.
    if (!c) {
        missing.report(owner, std::string("motoController.motoGeometry.") + name + " sphere collider");
        return false;
    }
    c->setEnabled(on);
    return true;
}
}  // namespace

bool applyCrashLines(MotoController& mc, const CrashViews& v, bool crashed, Behaviour& owner, MissingReference& missing) {
    if (!setWheelCollider(mc.motoGeometry.fPhysicsWheel, !crashed, owner, missing, "fPhysicsWheel")) return false;
    if (!setWheelCollider(mc.motoGeometry.rPhysicsWheel, !crashed, owner, missing, "rPhysicsWheel")) return false;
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
    // Reached once both cameras are present; if one is missing, the controller keeps its former
    // enabled state.
    mc.setEnabled(!crashed);
    return true;
}

bool applyCrashCentreOfMass(MotoController& mc, bool crashed, Behaviour& owner, MissingReference& missing) {
    if (!mc.rb) {
        missing.report(owner, "motoController.rb");
        return false;
    }
    if (!crashed) {
        // The offset is the one MotoController last chose from its pitch.
        mc.rb->setCenterOfMass(mc.centerOfMassOffset);
        return true;
    }
    auto* box = mc.node().getComponent<BoxCollider>();
    if (!box) {
        missing.report(owner, "the vehicle root's box collider");
        return false;
    }
    mc.rb->setCenterOfMass(box->center);
    return true;
}

}  // namespace dl
