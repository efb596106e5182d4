#pragma once
// Turns a part of a remote copy after its owner's local Euler angles, sent as tenths of a degree
// in signed 16-bit integers (0.1 degree resolution). Each axis glides the shorter way round, so
// 350 to 10 degrees passes through 0. Like lammuot it holds the part as created until two states
// give it a real send spacing.
#include "online/NetIdentity.h"
#include "platform/engine/Math.h"

namespace dl {

class rotationsync : public Behaviour, public StreamComponent {
public:
    Vec3 latestEuler{0, 0, 0};
    Vec3 eulerAtLastPacket{0, 0, 0};
    float currentTime = 0;
    double currentPacketTime = 0;
    double lastPacketTime = 0;

    void awake() override;
    void frameTick() override;
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }  // what moves a copy
    void writeState(net::Writer& w) override;
    void readState(net::Reader& r, double sentTime) override;

    int statesReceived() const { return states_; }

    // An angle in degrees as the stream carries it: tenths, truncated towards zero.
    static std::int16_t toTenths(float degrees);
    // One axis from s towards e the shorter way round, t of the way.
    static float shorterArc(float s, float e, float t);

private:
    NetIdentity* view = nullptr;
    int states_ = 0;
};

}  // namespace dl
