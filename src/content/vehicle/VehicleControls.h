#pragma once
// The on-screen controls every vehicle carries, wired to its controller.
namespace dl {

class MotoController;
class Node;
struct VehicleParts;

// Phone in landscape: steering bottom left, throttle and brake bottom right, the moves above them.
void buildControls(Node& root, MotoController& mc, VehicleParts& parts);

}  // namespace dl
