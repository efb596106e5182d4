#pragma once
// Moves a remote copy after its owner's world pose: each received state is glided to from where
// the copy stood when it arrived, over the owner's last send spacing, then held. No extrapolation.
// The owner's copy writes the pose and is never moved here.
//
// Until a copy has two states it has no send spacing to glide over; it stays at the pose it was
// created with, where its owner spawned, rather than at the world origin where the owner never was.
#include "online/NetIdentity.h"
#include "platform/engine/Math.h"

namespace dl {

class lammuot : public Behaviour, public StreamComponent {
public:
    Vec3 latestPos{0, 0, 0};
    Quat latestRot = identityQuat();
    float currentTime = 0;
    double currentPacketTime = 0;
    double lastPacketTime = 0;
    Vec3 positionAtLastPacket{0, 0, 0};
    Quat rotationAtLastPacket = identityQuat();

    void awake() override;
    void frameTick() override;
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }  // what moves a copy
    void writeState(net::Writer& w) override;
    void readState(net::Reader& r, double sentTime) override;

    int statesReceived() const { return states_; }

private:
    NetIdentity* view = nullptr;
    int states_ = 0;
};

// Normalised linear interpolation along the shorter arc, t clamped to 0..1.
Quat nlerpShorter(const Quat& from, const Quat& to, float t);
// currentTime / interval in double, taken as a float and clamped to 0..1: an interval of 0
// gives the end, a negative one (a wrapped server clock) the start.
float glideFraction(double currentTime, double interval);

}  // namespace dl
