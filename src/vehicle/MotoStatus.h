#pragma once
// The full crash status: a hard contact or the rider's ground probe throws the rider off as a
// ragdoll; acts on transitions only. Also stands the vehicle up and parks it on its kickstand
// when onBike changes.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace dl {

class MotoController;
class Node;
class RigidBody;

class AudioSource;

class MotoStatus : public Behaviour {
public:
    bool onBike = true;
    bool dislodged = false;
    float impactThreshold = 10;
    Ref<Node> ragdollTemplate;
    Ref<Node> instantiatedRagdoll;
    Node* inactiveColliders = nullptr;  // optional
    Node* camfps = nullptr;
    Node* camppp = nullptr;

    // The probe on the rider.
    Node* groundCheck = nullptr;
    float groundRadius = 0.2f;
    int whatIsGround = kDefaultRaycastLayers;

    // Also crash on a backward loop or a fall below the world, as the offline status does: a bike
    // held on its tail in a loop never brings the rider's probe to the ground by itself.
    bool crashOnLoopOrFall = false;

    AudioSource* audioSource = nullptr;  // the root's engine clip, found on activation

    void start() override;
    void onContact(const Contact& contact) override;
    void frameTick() override;

    Sequence MotocontrollerToggle(bool toggle);
    Sequence BikeStand(int instruction);

    bool grounded() const { return isGrounded; }
    // The number of crash transitions seen so far (the runner's trace).
    int crashCount() const { return crashes_; }

private:
    bool isGrounded = false;
    bool prevOnBike = false;
    bool prevDislodged = false;
    MotoController* motoController = nullptr;
    RigidBody* rb = nullptr;
    MissingReference missing_;
    int crashes_ = 0;
};

}  // namespace dl
