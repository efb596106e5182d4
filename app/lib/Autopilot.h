#pragma once
// The autopilot rides the map's circuit with the ride's own controls: it holds and lets go of
// throttle, brake and the steering buttons (or moves the joystick, in joystick mode) as a finger
// would, never a force or a move. Steering aims at a point on the centre line ahead, and lets the
// bars be in the air; speed is held to what the line's turns and pieces allow, braking in time for
// them: whoops ridden steadily, jumps' faces taken no faster than lands them, a gap cleared when the
// run-up gives the speed for it and rolled through otherwise. In the air the throttle levels the
// bike. After a crash it taps retry; held up (against a jump's side, on a bank) it taps the way
// back. On a map without a circuit it presses nothing. Tests, benchmarks and the pictures ride with
// it.
#include <vector>

#include "platform/engine/Ref.h"
#include "ride/Circuit.h"

namespace dl {
class MotoController;
class Node;
class World;
}  // namespace dl

namespace dl::app {

class Autopilot {
public:
    // Before each frame: presses and lets go for the ridden vehicle as it stands now.
    void apply(World& world);

    // Metres along the centre line the vehicle has come to; the speed it is held to there.
    float along() const { return along_; }
    float targetSpeed() const { return target_; }

    // How hard it corners and brakes, in m/s², and the fastest it goes.
    float cornering = 4.5f, braking = 3.5f, topSpeed = 18;
    // The speeds it rides whoops at, takes a jump's face at and rolls through a gap it cannot clear;
    // what it counts on gaining on the throttle, in m/s², when it judges whether it can.
    float whoopsSpeed = 12, jumpSpeed = 13, rolling = 5, accelerating = 2.5f;

private:
    enum Control { Throttle, Brake, Left, Right, kControls };
    void hold(World& world, Control c, Node* button, bool down);
    void planSpeeds(Circuit& circuit);
    void capOver(const CentreLine& line, float from, float to, float speed);
    void brakeInTime(const CentreLine& line);
    float clearingSpeed(const Circuit::Piece& piece) const;
    void letGoOfAll(World& world);
    void tap(World& world, const char* button);

    Ref<Circuit> planned_;
    std::vector<float> speeds_;  // per point of the centre line
    Ref<MotoController> riding_;
    bool tracking_ = false;
    float along_ = 0, target_ = 0;
    float heldUp_ = 0;  // seconds on the throttle without getting anywhere
    Node* held_[kControls] = {};
};

}  // namespace dl::app
