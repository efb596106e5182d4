#pragma once
// The visible fork follows the handlebar and the visible rear shock shortens as the swing arm
// rises. Shared by MotoController's frame tick and MotoSuspensionManager.
#include "platform/engine/Math.h"

namespace dl {

class MotoController;
class Node;

struct SuspensionParts {
    Node* frontSuspensionMesh = nullptr;  // visible fork
    Node* handles = nullptr;              // handlebar it turns with
    Node* rSuspension = nullptr;          // swing arm
    Node* spring = nullptr;               // visible rear shock spring
    Vec3 initialSpringScale{1, 1, 1};
};

// Swing-arm pitch readings inside this open window, in degrees, squeeze the spring.
inline constexpr float kSpringWindowDegrees = 20;

void moveSuspensionVisuals(const SuspensionParts& parts);
// Only while the controller's `enable` is set.
void moveSuspensionVisuals(MotoController& moto);

}  // namespace dl
