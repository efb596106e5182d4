/*
 * Records the ridden vehicle's poses, keeps those of the fastest lap and moves a translucent copy
 * through them on later laps. frameTick drives it: it samples a pose, then reads the lap timer to
 * finish a lap, start one, place the copy and show the gap at a gate. The kept frames and the
 * ghost's clock both count from the lap's start. The order inside that tick matters, because
 * finishing a lap reads the start marks that the next lap overwrites.
 */
#include "content/GhostRide.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "content/common/UiBuild.h"
#include "content/online/RemoteCopy.h"
#include "content/vehicle/VehicleTemplates.h"
#include "online/customizer.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "ride/LapTimer.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {
constexpr float kGhostAlpha = 0.35f;
// Nearer than this to the ridden vehicle the ghost is not drawn: from the helmet or the chase
// camera, a see-through rider overlapping the player's own fills the view and hides the track.
constexpr float kHideWithinMetres = 3.0f;
constexpr Vec4 kAhead{0.45f, 1, 0.5f, 1}, kBehind{1, 0.45f, 0.4f, 1};

// The ghost lets the track show through every surface, and casts no shadow.
void makeGhostly(Node& root) {
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(true)) {
        r->castShadows = false;
        // At least one pass, so a renderer whose sharedMaterials is empty still has its material 0
        // faded.
        for (std::size_t i = 0; i < std::max<std::size_t>(r->sharedMaterials.size(), 1); ++i) {
            Material& m = r->materialAt(i);
            Vec4 c = m.color();
            // Only ever lowers alpha: a surface already at 0.2 stays there, an opaque one drops to
            // 0.35.
            c.w = std::min(c.w, kGhostAlpha);
            m.setColor(c);
        }
    }
}

}  // namespace

std::vector<replay::AppearanceValue> appearanceRecord(const ProfileStore& store) {
    std::vector<replay::AppearanceValue> out;
    // The keys differ in type, so the visit reads each through its own get and stores it under the
    // record's name, in the record's order.
    for (const customizer::RecordKey& r : customizer::record)
        std::visit([&](const auto& key) { out.push_back({std::string(r.key), key.get(store)}); }, r.source);
    return out;
}

std::filesystem::path bestLapFile(const std::string& folder, int map, const std::string& kind) {
    return std::filesystem::path(folder) / (std::string(profile::keys::bestlap.prefix) + std::to_string(map) + kind + ".rec");
}

void GhostRide::start() {
    if (file.empty() || !std::filesystem::exists(file)) return;
    std::string error;
    if (replay::readRecording(file, best_, error)) return;
    // Kept aside, not lost: another build may read it, and a player may want it.
    std::filesystem::path aside = file;
    aside += ".unreadable";
    std::error_code ec;
    // The error_code overload reports a failed rename instead of throwing, and the warning's
    // wording depends on it.
    std::filesystem::rename(file, aside, ec);
    log::warning("best lap " + error + (ec ? "; it stays where it is" : "; set aside as " + aside.string()));
    // Drops whatever the failed read left behind. With no laps in the header, the next finished
    // lap counts as the best.
    best_ = {};
}

void GhostRide::frameTick() {
    MotoController* mc = vehicle ? vehicle->getComponent<MotoController>() : nullptr;
    if (!timer || !mc) return;
    const double now = world().time().time;
    // Sampled before the timer is looked at, so that startLap can take the ring's newest frame as
    // the lap's first.
    recorder_.sample(now, *mc);
    const bool running = timer->running();
    const float lapTime = timer->lapTime();
    if (timer->laps() > laps_) {
        laps_ = timer->laps();
        // Must come before startLap, which replaces lapStart_ and lapFirst_ while they still
        // describe the lap just done. The new lap then already races the new best.
        finishLap();
    }
    // A lap starts at the line: the first crossing, or one that completes or restarts a lap.
    if (running && (!wasRunning_ || lapTime + 1e-4f < lastLapTime_)) startLap(now - lapTime);
    wasRunning_ = running;
    // Kept for the next tick's test: a lap time that falls, say from 62.30 to 0.02, means a new
    // lap that began 0.02 s before now.
    lastLapTime_ = lapTime;
    placeGhost(now);
    if (running && timer->nextGate() != gate_) {
        gate_ = timer->nextGate();
        if (riding_ && gate_ != 1) showGap(lapTime, mc->transform().position());
    }
}

void GhostRide::startLap(double at) {
    lapStart_ = at;
    // Counted over all frames ever pushed, not as a ring index, so it stays valid while old frames
    // are overwritten.
    lapFirst_ = recorder_.ring.pushed() - 1;
    // Taken here so that the gate change at the lap's start is not mistaken for a checkpoint.
    gate_ = timer->nextGate();
    riding_ = !best_.frames.empty() && profile::keys::ghoston.get(world().profile()) != 0;
    // Built once, on the first lap that needs it, and reused even when best_ changes: only the
    // poses differ.
    if (riding_ && !ghost_) buildGhost();
    if (ghost_) ghost_->setActive(riding_);
    if (gapText) gapText->text.clear();
}

void GhostRide::finishLap() {
    const float lap = timer->lastLap();
    const bool better = best_.header.laps.empty() || lap < best_.header.laps.front();
    const replay::PoseRing& ring = recorder_.ring;
    // Frames already overwritten. With 20000 pushed into a ring of 18000, 2000 are gone: a lap
    // begun at frame 1500 has lost its start and is refused, one begun at 2500 is read from index
    // 500.
    const std::size_t dropped = ring.pushed() - ring.size();
    if (!better || lap <= 0 || lapFirst_ < dropped) return;
    replay::Recording r;
    replay::Header& h = r.header;
    h.gameVersion = replay::gameVersion();
    h.map = timer->mapNumber;
    h.kind = timer->kind;
    h.appearance = appearanceRecord(world().profile());
    h.date = std::int64_t(std::time(nullptr));
    h.laps = {lap};
    // Times from the lap's start, so the ghost's clock is the lap's.
    const std::int32_t shift = replay::timeTicks(lapStart_ - recorder_.startTime());
    // Here i is a ring index, while lapFirst_ is a running number, hence the subtraction.
    for (std::size_t i = lapFirst_ - dropped; i < ring.size(); ++i) {
        replay::PoseFrame f = ring.at(i);
        f.time -= shift;
        r.frames.push_back(f);
    }
    // Replaced before the write, so the ghost rides the new best even if the file cannot be
    // written.
    best_ = std::move(r);
    std::string error;
    if (!file.empty() && !replay::writeRecording(file, best_, error)) log::warning("best lap not kept: " + error);
}

void GhostRide::placeGhost(double now) {
    if (!riding_ || !ghostBike_) return;
    const double t = now - lapStart_;
    // Its lap done, the ghost goes until the next.
    if (t > best_.length() + 0.5) {
        ghost_->setActive(false);
        // Also ends the gap lines for this lap, since frameTick shows them only while riding_ is
        // set.
        riding_ = false;
        return;
    }
    replay::applyPose(*ghostBike_, best_.poseAt(t));
    if (vehicle) {
        const float apart = glm::length(ghostBike_->transform().position() - vehicle->transform().position());
        // Hides by renderer, not by deactivating the node, so the copy keeps moving and its
        // distance can bring it back.
        hideGhost(apart < kHideWithinMetres);
    }
}

void GhostRide::hideGhost(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    for (MeshRenderer* r : ghostSurfaces_) r->setEnabled(!hidden);
}

// Searches every frame of the best lap by distance, without interpolating, so the ghost's time is
// that of a recorded frame. On a tie the earlier frame wins.
void GhostRide::showGap(float lapTime, const Vec3& where) {
    // Where the ghost was nearest this place, this lap: its time there.
    float nearest = 1e30f;
    double ghostTime = 0;
    for (std::size_t i = 0; i < best_.frames.size(); ++i) {
        const float d = glm::length(replay::bodyPose(best_.frames[i]).position - where);
        if (d < nearest) {
            nearest = d;
            ghostTime = best_.frames[i].time / 10000.0;
        }
    }
    // Frame times are in ten-thousandths of a second: a nearest frame at 302600 is 30.26 s, so a
    // lap time of 31.50 gives +1.24, behind.
    gap_ = float(lapTime - ghostTime);
    if (!gapText) return;
    char line[32];
    std::snprintf(line, sizeof line, "GHOST %+.2f", gap_);
    gapText->text = line;
    gapText->color = gap_ > 0 ? kBehind : kAhead;
}

Node* instantiatePoseCopy(World& world, const Template& t, const replay::Recording& poses, const std::string& name) {
    if (!t || poses.frames.empty()) return nullptr;
    const replay::FramePose first = poses.pose(0);
    Node* c = world.instantiate(t, first.body.position, first.body.rotation);
    if (!c) return nullptr;
    c->setName(name);
    parkAsRemoteCopy(*c);
    for (Collider* col : c->getComponentsInChildren<Collider>(true)) col->setEnabled(false);
    return c;
}

Node* GhostRide::buildGhost() {
    Node* g = instantiatePoseCopy(world(), ghostTemplate, best_, "Ghost");
    if (!g) return nullptr;
    makeGhostly(*g);
    // Only surfaces enabled now are listed, so that hideGhost never switches on one that was meant
    // to stay off.
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true))
        if (r->enabled()) ghostSurfaces_.push_back(r);
    ghost_ = g;
    ghostBike_ = g->getComponent<MotoController>();
    return g;
}

void addGhostRide(World& world) {
    LapTimer* timer = world.findObjectOfType<LapTimer>();
    if (!timer || !timer->vehicle) return;
    auto* ghost = timer->node().addComponent<GhostRide>();
    ghost->timer = timer;
    ghost->vehicle = timer->vehicle;
    ghost->ghostTemplate = vehicleTemplate(timer->kind);
    const std::string folder = world.profile().folder();
    // Without a profile folder the path stays empty, and both the read in start and the write in
    // finishLap are skipped.
    if (!folder.empty()) ghost->file = bestLapFile(folder, timer->mapNumber, timer->kind);
    // Under the lap and best-lap lines, which sit lower upright.
    Text* t = uib::label(timer->node(), "ghostgap", "", {{0.5f, 0}, {0.5f, 0}, {0, 312}, {620, 60}}, 34);
    t->bold = true;
    const uib::Upright upright[] = {{"ghostgap", {{0.5f, 0}, {0.5f, 0}, {0, 427}, {620, 60}}}};
    uib::layOutUpright(timer->node(), upright);
    ghost->gapText = t;
}

}  // namespace dl
