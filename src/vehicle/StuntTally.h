#pragma once
// The stunt score's arithmetic, apart from any scene: what a ride did each frame goes in, moves
// scored with their points and the combo multiplier come out. StuntScore feeds it from the ridden
// vehicle; tests feed it frames of their own.
#include <array>
#include <string_view>

namespace dl {

// Points and rules of the score, all from content/stunts.json.
struct StuntValues {
    int wheeliePointsPerMetre = 0;  // for each whole metre ridden in the trick window
    float wheelieLeastSeconds = 0;  // a shorter wheelie is no move (a bump lifts the front too)
    int airPointsPerTenth = 0;      // for each whole tenth of a second airborne
    float airLeastSeconds = 0;
    std::array<int, 3> posePointsPerSecond{0, 0, 0};  // the first, second and third pose
    float poseLeastSeconds = 0;
    int landingPoints = 0;           // touching down after a scored air
    float landingNoseDegrees = 0;    // nose to the ground at touchdown, at most
    float landingSettleSeconds = 0;  // both wheels down and no crash within this
    float chainSeconds = 0;          // a move within this of the last one chains to it
    float comboStep = 0;             // the multiplier grows by this with each move chained
    float comboMost = 1;
    float stopSpeed = 0;     // m/s on the ground below which the combo is lost
    float popupSeconds = 0;  // how long the HUD shows a move scored
};

// What the ride did in one frame.
struct StuntSample {
    bool crashed = false;
    bool airborne = false;       // the ground ray's airborne height
    bool inTrickWindow = false;  // nose up as trickmov's window reads it
    bool frontUp = false;        // the front wheel off the ground (not so on a ramp's face)
    float metres = 0;            // ridden over the ground this frame
    float speed = 0;             // m/s
    int pose = -1;               // the trick pose held (0, 1, 2), -1 none
    float noseDegrees = 0;       // nose down (+) or up (-) against the ground under the vehicle
    bool wheelsDown = false;     // every wheel on the ground
};

enum class StuntMove { None, Wheelie, Air, Landing, Pose };

class StuntTally {
public:
    explicit StuntTally(const StuntValues& values) : v_(values) {}

    void step(const StuntSample& s, float dt);

    int total() const { return total_; }
    // What the next chained move earns: 1 with no chain.
    float combo() const { return combo_; }
    // Moves scored since the tally was made (across rides): a change means a new one.
    int movesScored() const { return moves_; }
    StuntMove lastMove() const { return last_; }
    int lastPose() const { return lastPose_; }  // of a Pose move
    int lastPoints() const { return lastPoints_; }
    // Metres of a Wheelie, seconds of an Air or a Pose; 0 for a Landing.
    float lastAmount() const { return lastAmount_; }
    // Crashed: the total stands until the rider is back on, when a new ride starts from 0.
    bool over() const { return over_; }
    // In the air, or down and waiting to settle: the landing's nose and wheels are wanted.
    bool awaitingLanding() const { return airSeconds_ > 0 || landing_; }
    const StuntValues& values() const { return v_; }

private:
    void award(StuntMove move, int base, float amount, int pose = -1);
    void endPose();
    void endWheelie();
    void land(const StuntSample& s);
    bool moveUnderWay() const;
    void crash();

    StuntValues v_;
    int total_ = 0;
    float combo_ = 1;
    float idle_ = 0;  // seconds since the last move with none under way
    int moves_ = 0;
    StuntMove last_ = StuntMove::None;
    int lastPose_ = -1, lastPoints_ = 0;
    float lastAmount_ = 0;
    bool over_ = false;

    float wheelieMetres_ = 0;
    float wheelieSeconds_ = 0;
    bool inWheelie_ = false;
    float airSeconds_ = 0;
    int pose_ = -1;
    float poseSeconds_ = 0;
    bool landing_ = false;  // a touchdown waiting to settle
    bool landingWheelsDown_ = false;
    float landingSeconds_ = 0;
};

// "WHEELIE", "AIR", "CLEAN LANDING", or the pose's name; "" for None.
std::string_view stuntMoveName(StuntMove move, int pose);

}  // namespace dl
