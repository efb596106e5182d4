#pragma once
// The two vehicle states shared by the crash statuses: ridden (controller on, wheels colliding,
// riding camera) and crashed (controller off, wheel colliders off, the stand-in colliders on,
// crash camera).
#include <string>

namespace dl {

class Behaviour;
class MotoController;
class MissingReference;
class Node;

struct CrashViews {
    Node* inactiveColliders = nullptr;  // optional
    Node* camfps = nullptr;
    Node* camppp = nullptr;
};

// Wheel colliders, stand-in colliders, cameras and controller. False when a required reference
// is missing (logged once per owner and field); the lines before it are applied.
bool applyCrashLines(MotoController& mc, const CrashViews& views, bool crashed, Behaviour& owner, MissingReference& missing);
// Centre of mass of the controller's body: the root box's centre while crashed, else the offset.
bool applyCrashCentreOfMass(MotoController& mc, bool crashed, Behaviour& owner, MissingReference& missing);

}  // namespace dl
