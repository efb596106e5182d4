#pragma once
// The two vehicle states shared by the crash statuses: ridden (controller on, wheels colliding,
// riding camera) and crashed (controller off, wheel colliders off, the stand-in colliders on,
// crash camera).
#include <string>

#include "platform/engine/Math.h"

namespace dl {

class Behaviour;
class MissingReference;
class Node;
class RigidBody;

// The controller's side of the two states, as it stands at the call.
struct CrashRig {
    Behaviour& controller;  // off while crashed; its node carries the root's box collider
    Node* fPhysicsWheel = nullptr;
    Node* rPhysicsWheel = nullptr;
    RigidBody* rb = nullptr;
    Vec3 centerOfMassOffset{0, 0, 0};
};

// The rig of a controller carrying these fields by these names (MotoController).
template <class Controller>
CrashRig crashRigOf(Controller& mc) {
    return {mc, mc.motoGeometry.fPhysicsWheel, mc.motoGeometry.rPhysicsWheel, mc.rb, mc.centerOfMassOffset};
}

struct CrashViews {
    Node* inactiveColliders = nullptr;  // optional
    Node* camfps = nullptr;
    Node* camppp = nullptr;
};

// Wheel colliders, stand-in colliders, cameras and controller. False when a required reference
// is missing (logged once per owner and field); the lines before it are applied.
bool applyCrashLines(const CrashRig& rig, const CrashViews& views, bool crashed, Behaviour& owner,
                     MissingReference& missing);
// Centre of mass of the controller's body: the root box's centre while crashed, else the offset.
bool applyCrashCentreOfMass(const CrashRig& rig, bool crashed, Behaviour& owner, MissingReference& missing);

}  // namespace dl
