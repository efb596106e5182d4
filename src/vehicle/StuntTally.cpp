#include "vehicle/StuntTally.h"

#include <algorithm>
#include <cmath>

#include "vehicle/trickmov.h"

namespace dl {

std::string_view stuntMoveName(StuntMove move, int pose) {
    switch (move) {
        case StuntMove::Wheelie: return "WHEELIE";
        case StuntMove::Air: return "AIR";
        case StuntMove::Landing: return "CLEAN LANDING";
        case StuntMove::Pose: return pose >= 0 && pose < 3 ? trickmov::poseNames[pose] : "";
        case StuntMove::None: break;
    }
    return "";
}

// What earns nothing (a wheelie of no whole metre) is no move: no popup, no link in the chain.
void StuntTally::award(StuntMove move, int base, float amount, int pose) {
    if (base <= 0) return;
    lastPoints_ = static_cast<int>(std::lround(static_cast<float>(base) * combo_));
    total_ += lastPoints_;
    combo_ = std::min(combo_ + v_.comboStep, std::max(v_.comboMost, 1.0f));
    idle_ = 0;
    ++moves_;
    last_ = move;
    lastPose_ = pose;
    lastAmount_ = amount;
}

void StuntTally::endPose() {
    if (pose_ >= 0 && poseSeconds_ >= v_.poseLeastSeconds) {
        const int perSecond = v_.posePointsPerSecond[static_cast<std::size_t>(pose_)];
        // A hair over, as for air: frames summed to a whole second earn its points.
        award(StuntMove::Pose, static_cast<int>(std::floor(poseSeconds_ * static_cast<float>(perSecond) + 1e-3f)),
              poseSeconds_, pose_);
    }
    pose_ = -1;
    poseSeconds_ = 0;
}

void StuntTally::endWheelie() {
    if (wheelieSeconds_ >= v_.wheelieLeastSeconds) {
        const int metres = static_cast<int>(std::floor(wheelieMetres_));
        award(StuntMove::Wheelie, metres * v_.wheeliePointsPerMetre, wheelieMetres_);
    }
    inWheelie_ = false;
    wheelieMetres_ = 0;
    wheelieSeconds_ = 0;
}

// Air earns its time at touchdown; the landing waits to settle before it counts.
void StuntTally::land(const StuntSample& s) {
    if (airSeconds_ >= v_.airLeastSeconds) {
        // A hair over each tenth, so 0.3 s summed from frames counts three.
        const int tenths = static_cast<int>(std::floor(airSeconds_ * 10 + 1e-3f));
        award(StuntMove::Air, tenths * v_.airPointsPerTenth, airSeconds_);
        landing_ = std::abs(s.noseDegrees) <= v_.landingNoseDegrees;
        landingWheelsDown_ = s.wheelsDown;
        landingSeconds_ = 0;
    }
    airSeconds_ = 0;
}

bool StuntTally::moveUnderWay() const { return inWheelie_ || airSeconds_ > 0 || pose_ >= 0 || landing_; }

// What was under way is lost with the combo; what was scored stands.
void StuntTally::crash() {
    inWheelie_ = false;
    wheelieMetres_ = 0;
    wheelieSeconds_ = 0;
    airSeconds_ = 0;
    pose_ = -1;
    poseSeconds_ = 0;
    landing_ = false;
    combo_ = 1;
    idle_ = 0;
    over_ = true;
}

void StuntTally::step(const StuntSample& s, float dt) {
    if (s.crashed) {
        if (!over_) crash();
        return;
    }
    if (over_) {
        // Back on: a new ride.
        over_ = false;
        total_ = 0;
        last_ = StuntMove::None;
        lastPose_ = -1;
        lastPoints_ = 0;
        lastAmount_ = 0;
    }

    // A pose counts only inside the window, where trickmov plays it.
    const int pose = s.inTrickWindow ? s.pose : -1;
    if (pose != pose_) {
        endPose();
        pose_ = pose;
    }
    if (pose_ >= 0) poseSeconds_ += dt;

    if (s.inTrickWindow && s.frontUp && !s.airborne) {
        inWheelie_ = true;
        wheelieMetres_ += s.metres;
        wheelieSeconds_ += dt;
    } else if (inWheelie_) {
        endWheelie();
    }

    if (s.airborne) {
        landing_ = false;  // bounced off again: no clean landing
        airSeconds_ += dt;
    } else if (airSeconds_ > 0) {
        land(s);
    } else if (landing_) {
        landingSeconds_ += dt;
        landingWheelsDown_ = landingWheelsDown_ || s.wheelsDown;
        if (landingSeconds_ >= v_.landingSettleSeconds) {
            landing_ = false;
            if (landingWheelsDown_) award(StuntMove::Landing, v_.landingPoints, 0);
        }
    }

    if (!s.airborne && s.speed < v_.stopSpeed) combo_ = 1;
    if (!moveUnderWay()) {
        idle_ += dt;
        if (idle_ > v_.chainSeconds) combo_ = 1;
    }
}

}  // namespace dl
