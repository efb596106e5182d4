#pragma once
// The full crash status: a hard contact or the rider's ground probe throws the rider off as a
// ragdoll; acts on transitions only. Also stands the vehicle up and parks it on its kickstand
// when onBike changes.
#include "platform/physics/PhysicsTypes.h"
#include "vehicle/CrashStatus.h"

namespace dl {

class AudioSource;

class MotoStatus : public CrashStatus {
public:
    float impactThreshold = 10;

    // The probe on the rider.
    Node* groundCheck = nullptr;
    float groundRadius = 0.2f;
    int whatIsGround = kDefaultRaycastLayers;

    // Also crash on a backward loop or a fall below the world, as the offline status does: a bike
    // held on its tail in a loop never brings the rider's probe to the ground by itself.
    bool crashOnLoopOrFall = false;

    AudioSource* audioSource = nullptr;  // the root's engine clip, found on activation

    void start() override;
    void frameTick() override;

    Sequence MotocontrollerToggle(bool toggle);
    Sequence BikeStand(int instruction);

    bool grounded() const { return isGrounded; }

protected:
    // Only while there is a body to throw.
    bool crashesOn(const Contact& contact) const override {
        return contact.relativeSpeed > impactThreshold && ragdollTemplate;
    }

private:
    bool isGrounded = false;
};

}  // namespace dl
