#pragma once
// Racing the best lap: the ride is recorded at 20 Hz while on a circuit; a lap that beats the
// kept best becomes the map and kind's best-lap recording, a file beside the profile (written
// whole, then renamed into place). Each lap the player starts, that best rides beside them as a
// ghost, a translucent copy of the vehicle and rider gliding between its frames, running no
// physics and meeting nothing; at each checkpoint a HUD line shows how far ahead or behind.
// "ghoston" 0 keeps the ghost away (the best lap is still kept). A best-lap file that cannot be
// read is renamed aside and logged; the profile is never touched.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "replay/PoseRecorder.h"
#include "replay/Recording.h"

namespace dl {

class LapTimer;
class MeshRenderer;
class ProfileStore;
class MotoController;
class Text;
class World;

class GhostRide : public Behaviour {
public:
    Ref<LapTimer> timer;
    Ref<Node> vehicle;         // the ridden vehicle's root
    Template ghostTemplate;    // the ridden kind's, for the ghost
    Text* gapText = nullptr;   // "GHOST -1.24"
    std::filesystem::path file;  // the best lap's recording; empty: kept for this ride only

    // A lap of 15 minutes is the longest the ring keeps whole.
    static constexpr std::size_t kRingFrames = 15 * 60 * replay::kFrameRate;

    void start() override;
    void frameTick() override;

    const replay::Recording& best() const { return best_; }
    Node* ghost() const { return ghost_.get(); }
    // Seconds behind the ghost at the last checkpoint (negative: ahead); 0 before one.
    float gap() const { return gap_; }

private:
    void startLap(double at);
    void finishLap();
    void placeGhost(double now);
    void showGap(float lapTime, const Vec3& where);
    Node* buildGhost();
    void hideGhost(bool hidden);

    replay::PoseRecorder recorder_{kRingFrames};
    replay::Recording best_;
    Ref<Node> ghost_;
    MotoController* ghostBike_ = nullptr;
    std::vector<MeshRenderer*> ghostSurfaces_;  // those drawn when it was built
    bool wasRunning_ = false, riding_ = false, hidden_ = false;
    float lastLapTime_ = 0, gap_ = 0;
    int laps_ = 0;
    std::size_t gate_ = 0;
    double lapStart_ = 0;
    std::size_t lapFirst_ = 0;  // the ring's number of the lap's first frame
};

// The player's appearance record as a recording's header keeps it: the 18 values online copies
// are dressed from.
std::vector<replay::AppearanceValue> appearanceRecord(const ProfileStore& store);
// The best-lap recording of a map and kind beside the profile: "bestlap6SMX.rec" in `folder`.
std::filesystem::path bestLapFile(const std::string& folder, int map, const std::string& kind);
// A copy of a vehicle and rider that recorded poses move: parked as another player's copy is, at
// the recording's first pose, and meeting nothing (no collider of it takes part). Null without one.
Node* instantiatePoseCopy(World& world, const Template& t, const replay::Recording& poses, const std::string& name);
// On a circuit of the scene just built, for its lap timer's vehicle.
void addGhostRide(World& world);

}  // namespace dl
