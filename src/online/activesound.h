#pragma once
// The owner-only sound of a networked vehicle: kept on, every tick, on the local player's copy only.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class NetIdentity;
class Node;

class activesound : public Behaviour {
public:
    NetIdentity* view = nullptr;
    Ref<Node> sou;

    void awake() override;
    void frameTick() override;
};

}  // namespace dl
