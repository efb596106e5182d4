#pragma once
// A vehicle as another client's copy of it: it keeps its looks, its rider and its colliders (so
// the ridden vehicle still meets it) but runs nothing of its own; the state stream moves it by
// its root pose.
#include <functional>

namespace dl {

class Behaviour;
class Node;

// Makes every rigid body under the root kinematic and switches off everything but the bodies,
// colliders, renderers, lights and the rider's pose rig: the controller, the joints, sound, the
// controls canvas, cameras, the crash status and its per-frame rules, and the behaviours driven
// by input. Works on a vehicle built or already riding; the root's children follow its pose.
// `alsoKept` names further behaviours the copy keeps on (what moves, labels and dresses it).
void parkAsRemoteCopy(Node& vehicleRoot, const std::function<bool(const Behaviour&)>& alsoKept = {});

}  // namespace dl
