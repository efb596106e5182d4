#pragma once
// Laps of the map's circuit. Crossing the start/finish line starts a lap; crossing it again after
// every checkpoint, in order, completes one, and a checkpoint missed leaves that lap uncounted.
// The best lap of each circuit and vehicle kind is kept in the profile.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace dl {

class Circuit;
class Node;
class Text;

class LapTimer : public Behaviour {
public:
    Ref<Circuit> circuit;
    Ref<Node> vehicle;  // the ridden vehicle's root
    int mapNumber = 0;  // with the kind, names the best lap's profile key
    std::string kind;
    Text* lapText = nullptr;   // "LAP 2  0:41.3"
    Text* bestText = nullptr;  // "BEST 1:02.48"

    void start() override;
    void frameTick() override;

    int laps() const { return laps_; }  // completed
    bool running() const { return running_; }
    // The lap under way, in seconds; 0 before the start line is first crossed.
    float lapTime() const;
    float lastLap() const { return lastLap_; }
    // The profile's best for this circuit and kind; 0 while there is none.
    float best() const { return best_; }
    // The gate to cross next: 0 the start/finish line.
    std::size_t nextGate() const { return next_; }

    // A move farther than this in one frame is the rider being put somewhere, not riding: it
    // crosses no gate.
    static constexpr float kLongestStride = 20;

private:
    void cross(std::size_t gate, double when);
    void show();

    Vec3 last_{0, 0, 0};
    bool haveLast_ = false;
    bool running_ = false;
    std::size_t next_ = 0;
    double lapStart_ = 0;
    int laps_ = 0;
    float lastLap_ = 0, best_ = 0;
    int shownTenths_ = -1, shownLap_ = -1;
    float shownBest_ = -1;
};

// "1:02.4" (tenths) or "1:02.48" (hundredths) for a time in seconds.
void formatLapTime(float seconds, int decimals, char* out, std::size_t size);

}  // namespace dl
