#pragma once
// The crash panel's instant replay: the last 15 seconds of the ride, kept in a ring made once
// (recording allocates nothing), ridden again after a crash by a copy of the vehicle and rider
// that runs no physics, seen from a chase camera of its own, until the end or SKIP. The ring
// stops two seconds after the crash, so the tumble is in it and the rest on the ground is not.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "replay/PoseRecorder.h"
#include "replay/Recording.h"

namespace dl {

class Button;
class Camera;
class CrashPanel;
class MotoController;
class World;

class InstantReplay : public Behaviour {
public:
    static constexpr std::size_t kFrames = 15 * replay::kFrameRate;
    static constexpr double kAfterCrash = 2;

    Ref<Node> vehicle;         // the ridden vehicle's root
    Template copyTemplate;     // the ridden kind's, for the copy that replays
    Button* replayButton = nullptr;  // on the crash panel, beside RETRY
    Button* retryButton = nullptr;   // moves aside for REPLAY, back to the middle without it
    CrashPanel* shower = nullptr;    // the crash panel's, told to stand aside while it plays
    Button* skipButton = nullptr;    // shown while it plays
    Camera* camera = nullptr;        // the replay's chase camera, over the ride's while it plays

    void awake() override;
    void frameTick() override;
    void lateFrameTick() override;

    // REPLAY: plays what the ring holds. SKIP: back to the crash panel.
    void Replay();
    void Skip();

    bool playing() const { return playing_; }
    const replay::PoseRing& ring() const { return recorder_.ring; }
    Node* copy() const { return copy_.get(); }

private:
    replay::PoseRecorder recorder_{kFrames};
    replay::Recording clip_;
    Ref<Node> copy_;
    MotoController* copyBike_ = nullptr;
    bool playing_ = false;
    double crashedAt_ = -1, playedFrom_ = 0;
};

// For the offline ride's vehicle and crash panel, when the scene has them.
void addInstantReplay(World& world);

}  // namespace dl
