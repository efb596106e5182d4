#pragma once
// The offline crash status: a hard contact (over 10 m/s), a backward loop or a fall below the
// world crashes the vehicle; the state is applied every frame tick, so Tryagain brings the rider
// back on the next one.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class MotoController;
class Node;
class RigidBody;
class Transform;

class mstatusofline : public Behaviour {
public:
    bool onBike = true;
    bool dislodged = false;
    Ref<Node> ragdollTemplate;      // declared for the vehicle templates; this form throws no body
    Ref<Node> instantiatedRagdoll;  // stays empty
    Node* inactiveColliders = nullptr;
    Node* camfps = nullptr;
    Node* camppp = nullptr;

    void start() override;
    void onContact(const Contact& contact) override;
    void frameTick() override;
    void Tryagain() { dislodged = false; }

    int crashCount() const { return crashes_; }

private:
    [[maybe_unused]] bool prevOnBike = false;
    bool prevDislodged = false;
    MotoController* motoController = nullptr;
    RigidBody* rb = nullptr;
    bool warned_ = false;
    int crashes_ = 0;
};

// The per-frame rule both offline-style statuses share. Returns false if a reference was missing.
struct OfflineCrashRule {
    static constexpr float kImpactSpeed = 10;
    static constexpr float kFloor = -10;
    // Nose up past 85 degrees: looped over backwards.
    static bool looped(const Transform& root);
    // Looped, or the controller's root below the world.
    static bool loopedOrFallen(const Transform& root, const Transform& controllerRoot);
    // Loop and floor tests, then the whole state of `dislodged`.
    static bool tick(Behaviour& owner, MotoController* mc, bool& dislodged, Node* inactiveColliders, Node* camfps,
                     Node* camppp, bool& warned);
};

}  // namespace dl
