/*
 * Turns the vehicle's movement between frames into gate crossings, and those into lap times and
 * two texts. Each frame the stretch from the last position to the present one is tested against
 * the gates, and a hit goes to cross() with its time. cross() moves next_ on, closes or opens a
 * lap and saves a better best. The texts are rewritten only when what they show has changed.
 */
#include "ride/LapTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "ride/Circuit.h"

namespace dl {

void formatLapTime(float seconds, int decimals, char* out, std::size_t size) {
    const int scale = decimals >= 2 ? 100 : 10;
    // A day's worth at most: no lap lasts that long, and the text keeps its width.
    const long units = std::lround(std::clamp(seconds, 0.0f, 86399.0f) * float(scale));
    // Split from whole units already rounded, so a carry reaches the minutes: 59.96 s in tenths is
    // 600 units, printed 1:00.0 and not 0:60.0.
    const int minutes = int(units / (60L * scale)), rest = int(units % (60L * scale));
    std::snprintf(out, size, decimals >= 2 ? "%d:%02d.%02d" : "%d:%02d.%01d", minutes % 10000, (rest / scale) % 60,
                  (rest % scale) % 100);
}

void LapTimer::start() {
    best_ = profile::keys::bestlap.at(mapNumber, kind).get(world().profile());
    // The texts grow a few characters at most: room for them now, not in a later frame.
    for (Text* t : {lapText, bestText})
        if (t) t->text.reserve(32);
    show();
}

float LapTimer::lapTime() const { return running_ ? float(world().time().time - lapStart_) : 0.0f; }

void LapTimer::frameTick() {
    Circuit* c = circuit.get();
    Node* v = vehicle.get();
    if (!c || !v || c->gates.empty()) return;
    const Vec3 now = v->transform().position();
    if (haveLast_ && glm::length(Vec2(now.x - last_.x, now.z - last_.z)) <= kLongestStride) {
        // The next checkpoint, and the finish, which always starts a lap afresh.
        float at = 0;
        // Crossings are timed within the frame, not at its end: one at 0.25 of a 0.02 s frame
        // counts from 0.005 s after the frame's start.
        const double frameStart = world().time().time - world().time().deltaTime;
        if (next_ != 0 && c->crosses(next_, last_, now, at)) cross(next_, frameStart + at * world().time().deltaTime);
        if (c->crosses(0, last_, now, at)) cross(0, frameStart + at * world().time().deltaTime);
    }
    // Taken after a jump too, so the next frame measures from the new place.
    last_ = now;
    haveLast_ = true;
    show();
}

void LapTimer::cross(std::size_t gate, double when) {
    Circuit& c = *circuit.get();
    if (gate != 0) {
        // Wraps to 0 after the last checkpoint: with 3 gates next_ runs 1, 2, 0.
        next_ = gate + 1 < c.gates.size() ? gate + 1 : 0;
        return;
    }
    // With a checkpoint still due, the line only restarts the clock. On a circuit of one gate
    // next_ stays 0, so each crossing after the first completes a lap.
    if (running_ && next_ == 0) {
        ++laps_;
        lastLap_ = float(when - lapStart_);
        if (best_ <= 0 || lastLap_ < best_) {
            best_ = lastLap_;
            profile::keys::bestlap.at(mapNumber, kind).set(world().profile(), best_);
        }
    }
    running_ = true;
    lapStart_ = when;
    next_ = c.gates.size() > 1 ? 1 : 0;
}

void LapTimer::show() {
    char time[24], line[48];
    const float t = lapTime();
    const int tenths = int(t * 10);
    // The shown values begin at -1, which no lap count or time gives, so the first call writes the
    // text.
    if (lapText && (tenths != shownTenths_ || laps_ != shownLap_)) {
        formatLapTime(t, 1, time, sizeof time);
        std::snprintf(line, sizeof line, "LAP %d  %s", laps_ + 1, time);
        lapText->text.assign(line);
        shownTenths_ = tenths;
        shownLap_ = laps_;
    }
    if (bestText && best_ != shownBest_) {
        if (best_ > 0) {
            formatLapTime(best_, 2, time, sizeof time);
            std::snprintf(line, sizeof line, "BEST %s", time);
        } else {
            std::snprintf(line, sizeof line, "BEST -:--.--");
        }
        bestText->text.assign(line);
        shownBest_ = best_;
    }
}

}  // namespace dl
