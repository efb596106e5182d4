/*
 * Picks out the vehicle ridden here, counts its crashes and collects the ride figures of a trace
 * line. The lookups share one cache in the installed RideWatch; without one, each lookup scans the
 * scene afresh. endFrame works on whichever vehicle is current, so the crash count carries on when
 * another takes its place. rideTraceFields reads that count and the scene as it stands when
 * called.
 */
#include "RideWatch.h"

#include "content/vehicle/RideViews.h"
#include "online/NetIdentity.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "vehicle/CrashPanel.h"
#include "vehicle/CrashStatus.h"
#include "vehicle/MotoController.h"
#include "vehicle/StuntScore.h"
#include "vehicle/Velocimetro.h"
#include "vehicle/trickmov.h"

namespace dl {

namespace {
Node* rideRoot(World& world) {
    auto* mc = riddenVehicle(world);
    return mc ? mc->node().root() : nullptr;
}
}  // namespace

MotoController* ownVehicle(World& world) {
    for (MotoController* mc : world.objectsOfType<MotoController>()) {
        const auto* copy = mc->node().getComponentInParent<NetIdentity>();
        // A vehicle with no NetIdentity above it, or with owner 0, also counts as own, so finding
        // it needs no room.
        if (!copy || copy->owner() == 0 || copy->isMine()) return mc;
    }
    return nullptr;
}

MotoController* RideWatch::ridden(World& world) {
    MotoController* mc = ridden_.get();
    // A miss is not remembered: while there is no vehicle, each call scans the scene again.
    if (!mc || !mc->node().activeInHierarchy()) {
        mc = ownVehicle(world);
        ridden_ = mc;
        // Replaced together with the vehicle, so the two stay a pair.
        speedometer_ = mc ? mc->node().getComponentInChildren<Velocimetro>(true) : nullptr;
    }
    return mc;
}

Velocimetro* RideWatch::speedometer(World& world) {
    // Called for its effect: it refreshes speedometer_ before the read.
    ridden(world);
    return speedometer_.get();
}

MotoController* riddenVehicle(World& world) {
    if (auto* w = RideWatch::of(world)) return w->ridden(world);
    return ownVehicle(world);
}

RideWatch& RideWatch::install(World& world) {
    if (auto* w = of(world)) return *w;
    auto* w = world.ownService(std::make_unique<RideWatch>());
    world.addSystem(w);
    return *w;
}

void RideWatch::endFrame(World& world) {
    Node* root = rideRoot(world);
    const bool crashed = root && CrashPanel::crashed(*root);
    // Only the step into a crash counts: crashed from frame 10 to 60 adds one, not 51. Having no
    // vehicle reads as not crashed.
    if (crashed && !wasCrashed_) ++crashes_;
    wasCrashed_ = crashed;
}

RideTraceFields rideTraceFields(World& world) {
    RideTraceFields f;
    if (auto* w = RideWatch::of(world)) f.crashes = w->crashes();
    if (Node* root = rideRoot(world)) {
        f.dislodged = CrashPanel::crashed(*root);
        if (auto* s = root->getComponent<CrashStatus>()) f.ragdoll = static_cast<bool>(s->instantiatedRagdoll);
        if (auto* s = root->getComponent<StuntScore>()) {
            f.score = s->tally().total();
            f.combo = s->tally().combo();
            f.lastMove = stuntMoveName(s->tally().lastMove(), s->tally().lastPose());
        }
    }
    if (auto* t = world.findObjectOfType<trickmov>()) f.trick = t->activeTrick();
    if (Camera* c = drawingCamera(world)) {
        f.hasCamera = true;
        f.camera = c->transform().position();
    }
    return f;
}

}  // namespace dl
