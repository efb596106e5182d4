#include "content/InstantReplay.h"

#include "content/GhostRide.h"
#include "content/common/UiBuild.h"
#include "content/common/Widgets.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/widgets/Button.h"
#include "profile/ProfileKeys.h"
#include "vehicle/CrashPanel.h"
#include "vehicle/MotoController.h"

namespace dl {

namespace {
// RETRY alone, and RETRY and REPLAY side by side within the panel's 560.
constexpr float kAloneWidth = 320, kSideBySideWidth = 250, kButtonGap = 10;
}  // namespace

void InstantReplay::awake() { clip_.frames.reserve(kFrames); }

void InstantReplay::frameTick() {
    MotoController* mc = vehicle ? vehicle->getComponent<MotoController>() : nullptr;
    if (!mc) return;
    const double now = world().time().time;
    const bool crashed = CrashPanel::crashed(*vehicle);
    if (!crashed) {
        crashedAt_ = -1;
        if (playing_) Skip();
    } else if (crashedAt_ < 0) {
        crashedAt_ = now;
    }
    if (!crashed || now - crashedAt_ <= kAfterCrash) recorder_.sample(now, *mc);
    const bool offer = crashed && !playing_ && !recorder_.ring.empty();
    if (replayButton && replayButton->node().activeSelf() != offer) {
        replayButton->node().setActive(offer);
        // Side by side inside the panel with REPLAY; alone, RETRY keeps the middle.
        if (retryButton) {
            retryButton->pivot = {offer ? 1.0f : 0.5f, 0.92f};
            retryButton->offset = {offer ? -kButtonGap : 0.0f, 0};
            retryButton->size = {offer ? kSideBySideWidth : kAloneWidth, 120};
        }
    }
    if (!playing_) return;
    const double t = clip_.header.startTime + clip_.frames.front().time / 10000.0 + (now - playedFrom_);
    if (t > clip_.header.startTime + clip_.frames.back().time / 10000.0) return Skip();
    replay::applyPose(*copyBike_, clip_.poseAt(t));
}

void InstantReplay::lateFrameTick() {
    if (!playing_ || !camera || !copy_) return;
    // Behind and above, looking a little over the vehicle, as the chase view does.
    const Transform& t = copy_->transform();
    Vec3 back = t.forward();
    back.y = 0;
    back = glm::length(back) > 1e-3f ? glm::normalize(back) : vec3::forward;
    Transform& cam = camera->transform();
    cam.setPosition(t.position() - back * 5.5f + Vec3(0, 2.2f, 0));
    cam.lookAt(t.position() + Vec3(0, 0.8f, 0));
}

void InstantReplay::Replay() {
    if (playing_ || recorder_.ring.empty() || !copyTemplate) return;
    recorder_.ring.copyTo(clip_.frames);  // within the capacity reserved at awake
    clip_.header.startTime = recorder_.startTime();
    if (!copy_) {
        Node* c = instantiatePoseCopy(world(), copyTemplate, clip_, "ReplayCopy");
        if (!c) return;
        copy_ = c;
        copyBike_ = c->getComponent<MotoController>();
    }
    if (!copyBike_) return;
    copy_->setActive(true);
    playing_ = true;
    playedFrom_ = world().time().time;
    replay::applyPose(*copyBike_, clip_.pose(0));
    if (camera) camera->setEnabled(true);
    if (skipButton) skipButton->node().setActive(true);
    if (replayButton) replayButton->node().setActive(false);
    // The replay is watched, not read through the panel.
    if (shower) shower->standAside = true;
}

void InstantReplay::Skip() {
    playing_ = false;
    if (copy_) copy_->setActive(false);
    if (camera) camera->setEnabled(false);
    if (skipButton) skipButton->node().setActive(false);
    if (shower) shower->standAside = false;
}

void addInstantReplay(World& world) {
    auto* shower = world.findObjectOfType<CrashPanel>();
    if (!shower || !shower->panel || !shower->vehicle) return;
    Node& panel = *shower->panel;
    auto* r = panel.parent()->addComponent<InstantReplay>();
    r->vehicle = shower->vehicle;
    r->copyTemplate = vehicleTemplate(profile::keys::numbie.get(world.profile()));
    r->shower = shower;
    // Inside the panel, beside RETRY (which moves aside while REPLAY is offered), so nothing of
    // the panel hangs over the tumbling rider or the riding controls.
    r->replayButton = widgets::button(panel, "replay", "REPLAY", {0.5f, 0.92f}, {kButtonGap, 0}, {kSideBySideWidth, 120});
    r->replayButton->pivot = {0, 0.92f};
    if (Node* retry = panel.findChild("retry")) r->retryButton = retry->getComponent<Button>();
    r->replayButton->onClick.add([r] { r->Replay(); });
    r->replayButton->node().setActive(false);
    r->skipButton = widgets::button(*panel.parent(), "skipreplay", "SKIP", {0.5f, 1}, {0, -160}, {260, 100});
    r->skipButton->onClick.add([r] { r->Skip(); });
    r->skipButton->node().setActive(false);
    // Upright the foot of the screen is the riding controls': SKIP takes REPLAY's place instead.
    const uib::Upright upright[] = {{"skipreplay", {{0.5f, 0}, {0.5f, 0}, {0, 1070}, {260, 100}}}};
    uib::layOutUpright(*panel.parent(), upright);
    Node* cam = world.createRoot("ReplayCamera");
    r->camera = cam->addComponent<Camera>();
    r->camera->depth = 50;
    r->camera->setEnabled(false);
}

}  // namespace dl
