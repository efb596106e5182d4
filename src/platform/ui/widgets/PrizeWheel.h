#pragma once
// A prize wheel: slices with a text, an icon, a chance and a colour, drawn round a centre with a
// fixed pointer at the top. A spin picks the winning slice first, with probability proportional
// to its chance, from the World's random source; the wheel then speeds up, turns at full speed
// and eases out to stop on that slice. Its two flags tell the phases apart: spinning() while it
// speeds up and turns, slowing() while it eases out. When it has stopped it calls
// finishedSpin(), which a specialisation overrides (calling this one first keeps its log line and
// win sound). Time is scaled: a wheel stands still while the game is paused.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Event.h"
#include "platform/ui/widgets/Widget.h"

namespace dl {

class Random;

struct WheelSlice {
    std::string text;
    std::string icon;  // a named icon the drawing knows, or empty
    int chance = 1;    // weight; 0 or less never wins
    Vec4 color{1, 1, 1, 1};
};

class PrizeWheel : public Widget {
public:
    PrizeWheel() : Widget(Kind::PrizeWheel) { raycastTarget = false; }

    std::vector<WheelSlice> slices;
    float maxSpeed = 720;            // degrees per second at full speed
    float accelerateSeconds = 0.8f;  // from rest to full speed
    float easeOutSeconds = 3;        // at the chosen slice from full speed
    int fullTurns = 4;               // at least this many whole turns before the ease-out
    Event<> onTick;                  // the pointer crossed into the next slice
    Event<int> onWin;                // the wheel stopped on this slice

    // Starts a spin; false (nothing happens) while a spin runs or when no slice can win.
    bool spin();
    // Speeding up or turning at full speed.
    bool spinning() const { return phase_ == Phase::Spinning; }
    // Easing out to the chosen slice.
    bool slowing() const { return phase_ == Phase::Slowing; }
    // The slice the current or last spin chose; -1 before the first.
    int winningIndex() const { return winning_; }
    // Rotation of the wheel, clockwise, in degrees (0..360).
    float angle() const { return angle_; }
    // The slice under the pointer at a wheel rotation; slice i spans [i, i+1) × 360 / count
    // clockwise from the pointer when the wheel stands at 0.
    int sliceAt(float angle) const;
    // A slice index drawn with probability proportional to the chances; -1 when none can win.
    int chooseSlice(Random& random) const;

    // Turns the wheel by the frame's scaled time.
    void frameTick() override;

protected:
    // Logs the winning slice and plays the win sound.
    virtual void finishedSpin();

private:
    enum class Phase { Idle, Spinning, Slowing };
    void advance(double degrees);
    Phase phase_ = Phase::Idle;
    int winning_ = -1;
    float angle_ = 0;       // kept within 0..360 for drawing
    double travelled_ = 0;  // degrees turned since the spin began
    double total_ = 0;      // degrees the spin turns in all
    float speed_ = 0;
    double easeStart_ = 0, easeLength_ = 0, easeTime_ = 0, easeDuration_ = 0;
    int lastSlice_ = 0;
};

}  // namespace dl
