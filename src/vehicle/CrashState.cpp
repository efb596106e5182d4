#include "vehicle/CrashState.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/MissingReference.h"
#include "vehicle/MotoController.h"

namespace dl {

void reportMissing(Behaviour& owner, bool& warned, const std::string& what) {
    logOnce(owner, warned, what + " is not set");
}

namespace {
bool setWheelCollider(Node* wheel, bool on, Behaviour& owner, bool& warned, const char* name) {
    auto* c = wheel ? wheel->getComponent<SphereCollider>() : nullptr;
    if (!c) {
        reportMissing(owner, warned, std::string("motoController.motoGeometry.") + name + " sphere collider");
        return false;
    }
    c->setEnabled(on);
    return true;
}
}  // namespace

bool applyCrashLines(MotoController& mc, const CrashViews& v, bool crashed, Behaviour& owner, bool& warned) {
    if (!setWheelCollider(mc.motoGeometry.fPhysicsWheel, !crashed, owner, warned, "fPhysicsWheel")) return false;
    if (!setWheelCollider(mc.motoGeometry.rPhysicsWheel, !crashed, owner, warned, "rPhysicsWheel")) return false;
    if (v.inactiveColliders) v.inactiveColliders->setActive(crashed);
    if (!v.camfps) {
        reportMissing(owner, warned, "camfps");
        return false;
    }
    v.camfps->setActive(!crashed);
    if (!v.camppp) {
        reportMissing(owner, warned, "camppp");
        return false;
    }
    v.camppp->setActive(crashed);
    mc.setEnabled(!crashed);
    return true;
}

bool applyCrashCentreOfMass(MotoController& mc, bool crashed, Behaviour& owner, bool& warned) {
    if (!mc.rb) {
        reportMissing(owner, warned, "motoController.rb");
        return false;
    }
    if (!crashed) {
        mc.rb->setCenterOfMass(mc.centerOfMassOffset);
        return true;
    }
    auto* box = mc.node().getComponent<BoxCollider>();
    if (!box) {
        reportMissing(owner, warned, "the vehicle root's box collider");
        return false;
    }
    mc.rb->setCenterOfMass(box->center);
    return true;
}

}  // namespace dl
