#pragma once
// The online crash status: the offline rule, on the local player's own copy only.
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class MotoController;
class Node;
class RigidBody;

class motostatusonline : public Behaviour {
public:
    bool onBike = true;
    bool dislodged = false;
    Ref<Node> ragdollTemplate;
    Ref<Node> instantiatedRagdoll;
    Node* inactiveColliders = nullptr;
    Node* camfps = nullptr;
    Node* camppp = nullptr;

    // The copy's networked-object identity. Until the room service hands every networked copy
    // one, a copy without it is somebody else's and this status stays idle on it.
    Behaviour* view = nullptr;
    std::function<bool()> isMine;  // the identity's owner test, set with `view`

    void start() override;
    void onContact(const Contact& contact) override;
    void frameTick() override;
    void Tryagain() { dislodged = false; }

    bool localPlayers() const { return view && isMine && isMine(); }
    int crashCount() const { return crashes_; }

private:
    [[maybe_unused]] bool prevOnBike = false;
    bool prevDislodged = false;
    MotoController* motoController = nullptr;
    RigidBody* rb = nullptr;
    bool warned_ = false;
    int crashes_ = 0;
};

}  // namespace dl
