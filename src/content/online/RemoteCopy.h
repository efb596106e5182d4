#pragma once
// A vehicle as another client's copy of it: it keeps its looks, its rider and its colliders (so
// the ridden vehicle still meets it) but runs nothing of its own; the state stream moves it by
// its root pose.
namespace dl {

class Node;

// Gives every component under the root the part its class declares on a remote copy
// (Behaviour::remoteRole): the rigid bodies turn kinematic; the colliders, renderers, lights, the
// rider's pose rig, and what moves, labels and dresses the copy stay; everything else goes off:
// the controller, the joints, sound, the controls canvas, cameras, the crash status and its
// per-frame rules, and the behaviours driven by input. Works on a vehicle built or already
// riding; the root's children follow its pose.
void parkAsRemoteCopy(Node& vehicleRoot);

}  // namespace dl
