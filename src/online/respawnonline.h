#pragma once
// The two respawn buttons of the owner's controls: back to the spawn point, or to the world's
// origin, at rest. The same vehicle is moved; others see the move through its state stream.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace dl {

class Node;

class respawnonline : public Behaviour {
public:
    Ref<Node> player;  // the vehicle's root, with its rigid body
    Ref<Node> spawnPoint;
    Ref<Node> killc;  // hidden on every respawn

    void Respw();
    void Respwgen();

private:
    void moveTo(const Vec3& position, const Quat& rotation);
};

}  // namespace dl
