#pragma once
// The ride's stunt score, on the ridden vehicle's root: each frame it reads the controller's
// airborne flag, pitch and speed, the crash status and the trick held, and scores wheelies, air,
// poses and clean landings with a chained combo (StuntTally). On an open map it keeps the best
// of each map and kind in the profile, written as soon as a ride passes it.
#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "profile/ProfileKeys.h"
#include "vehicle/StuntTally.h"

namespace dl {

class CrashStatus;
class MotoController;
class Node;
class trickmov;

class StuntScore : public Behaviour {
public:
    StuntValues values;    // set where the ride is laid out
    Ref<trickmov> tricks;  // the ride's trick buttons, whose active trick is the pose held

    void start() override;
    void physicsStep() override;
    void frameTick() override;

    const StuntTally& tally() const { return tally_; }
    // Whether this map and kind keep a best: "mapacode" an open map, "numbie" a known kind.
    bool keepsBest() const { return static_cast<bool>(bestKey_); }
    int best() const { return best_; }
    // This ride has beaten the best kept when it began.
    bool newBest() const { return keepsBest() && tally_.total() > bestAtRideStart_; }

private:
    StuntSample sample(float dt) const;
    float noseToGround() const;
    // Wheel 0 the front, 1 the rear, 2 a second front one.
    bool onGround(int wheel) const;
    bool wheelsDown() const;

    MotoController* mc_ = nullptr;
    CrashStatus* status_ = nullptr;
    StuntTally tally_{StuntValues{}};
    profile::FamilyIntKey bestKey_;
    int best_ = 0;
    int bestAtRideStart_ = 0;
    bool wasOver_ = false;
    std::array<const Node*, 3> wheels_{};
    std::array<float, 3> reach_{};               // from a wheel's centre down to the ground it stands on
    bool frontDown_ = true, wheelsDown_ = true;  // at the latest physics step on the ground
    MissingReference missing_;
};

}  // namespace dl
