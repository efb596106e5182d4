#pragma once
// Rides a vehicle along a recording's poses, gliding between its frames on the World's clock:
// recorded time 0 is `startedAt` (the recorded ride's scene loaded at its time 0). The vehicle should run no physics of its
// own (parked as another player's copy); the recording must outlive it.
#include "platform/engine/Behaviour.h"
#include "replay/Recording.h"

namespace dl::replay {

class RecordingPlayer : public Behaviour {
public:
    const Recording* recording = nullptr;
    double startedAt = 0;

    void frameTick() override;
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }
};

}  // namespace dl::replay
