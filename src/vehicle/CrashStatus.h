#pragma once
// What the three crash statuses share: the ridden/crashed flag, the objects the two vehicle states
// switch, the controller and body found at start, and a hard contact that crashes the vehicle.
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"

namespace dl {

class MotoController;
class Node;
class RigidBody;
class Transform;

class CrashStatus : public Behaviour {
public:
    static constexpr float kImpactSpeed = 10;
    static constexpr float kFloor = -10;

    bool onBike = true;
    bool dislodged = false;
    Ref<Node> ragdollTemplate;
    Ref<Node> instantiatedRagdoll;      // the thrown body; only the full status makes one
    Node* inactiveColliders = nullptr;  // optional
    Node* camfps = nullptr;
    Node* camppp = nullptr;

    // What ended the ride, when it has a name the crash panel shows ("In the water"); empty
    // while riding and for the crashes the status finds itself.
    std::string_view cause;

    void start() override;
    void onContact(const Contact& contact) override;

    // Crashes the vehicle for a named reason; a vehicle crashed already keeps its first one.
    void crash(std::string_view why) {
        if (!dislodged) cause = why;
        dislodged = true;
    }

    // The number of crash transitions seen so far (the runner's trace).
    int crashCount() const { return crashes_; }

    // Nose up past 85 degrees: looped over backwards.
    static bool looped(const Transform& root);
    // Looped, or the controller's root below the world.
    static bool loopedOrFallen(const Transform& root, const Transform& controllerRoot);

protected:
    virtual bool crashesOn(const Contact& contact) const { return contact.relativeSpeed > kImpactSpeed; }

    bool prevOnBike = false;
    bool prevDislodged = false;
    MotoController* motoController = nullptr;
    RigidBody* rb = nullptr;
    MissingReference missing_;
    int crashes_ = 0;
};

// The offline rule both lighter forms follow: a backward loop or a fall below the world crashes
// too, and the whole state of `dislodged` is applied every frame tick, so Tryagain brings the
// rider back on the next one.
class OfflineCrashRule : public CrashStatus {
public:
    void frameTick() override;
    void Tryagain() { dislodged = false; }

protected:
    // Whether this copy is one the rule acts on.
    virtual bool actsHere() const { return true; }

private:
    // Loop and floor tests, then the whole state; stops where a reference is missing.
    void applyRule();
};

}  // namespace dl
