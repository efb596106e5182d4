/*
 * Runs a rewarded video from load request to closed card on the world's unscaled clock.
 * startLoad() puts a deadline in loads_, update() turns it into a loaded notice, and startShow()
 * checks the video and has open() build the overlay. From then on update() drives the countdown,
 * grants the reward and reveals the button whose click reaches close(). overlay_ decides whether
 * an ad is up, rewarded_ whether it may be closed, and paused_ whether there is game state to put
 * back.
 */
#include "platform/ads/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Node.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

namespace {
constexpr const char* kNetwork = "house";
// Above every canvas of the game, so the card covers the whole screen and takes every touch.
constexpr int kOverlaySortOrder = 1000;

template <class W>
W* widget(Node& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    auto* w = parent.createChild(name)->addComponent<W>();
    w->anchor = anchor;
    w->pivot = {0.5f, 0.5f};
    w->offset = offset;
    w->size = size;
    return w;
}
}  // namespace

HouseAds::HouseAds(World& world, AdsSettings s, std::vector<HouseAdCard> c) : AdsService(world), cards(std::move(c)) {
    settings = std::move(s);
}

// Clearing alive_ comes before the overlay is destroyed, so a click handler that outlives this
// object finds the flag false or gone and does nothing. A pause still in force is lifted last.
HouseAds::~HouseAds() {
    if (world_.service<HouseAds>() == this) world_.setService<HouseAds>(nullptr);
    *alive_ = false;
    if (overlay_) world_.destroy(overlay_.get());
    unpause();
}

void HouseAds::initialize(std::string_view appKey) {
    // The key is never written anywhere: a bad one is only described.
    if (!validAppKey(appKey)) {
        initializationDone(false, {10, "the application key must be 9 characters, digits and lowercase letters"});
        return;
    }
    initializationDone(true);
}

// Names the card that nextCard_ points at without advancing it: with 3 cards and nextCard_ at 4
// that is card 1. With no cards it is plain "card", which also avoids a modulo by zero.
AdInfo HouseAds::infoFor(const RewardedVideo& video) const {
    const std::string creative = cards.empty() ? std::string("card")
                                               : "card \"" + cards[nextCard_ % cards.size()].title + "\"";
    return {video.unitId(), kNetwork, creative};
}

void HouseAds::startLoad(RewardedVideo& video) {
    if (!initialized()) return loadFailed(video, {20, "the advertising service is not initialised"});
    if (!validUnitId(video.unitId()))
        return loadFailed(video, {21, "the unit id must be 16 characters, digits and lowercase letters"});
    if (settings.failLoads) return loadFailed(video, {22, "no ad to fill (loads are set to fail)"});
    // A repeated request while loading or loaded is dropped without a notification, so one load
    // has one answer.
    if (video.state() == RewardedVideo::State::Loading || video.state() == RewardedVideo::State::Loaded) return;
    // A negative or non-finite load time counts as 0, which makes the load ready at the next
    // update().
    const float wait = std::isfinite(settings.loadSeconds) ? std::max(settings.loadSeconds, 0.0f) : 0.0f;
    loads_.push_back({video.weak_from_this(), world_.time().unscaledTime + wait});
    loading(video);
}

void HouseAds::startShow(RewardedVideo& video) {
    const AdInfo info = infoFor(video);
    if (video.state() != RewardedVideo::State::Loaded) return displayFailed(video, info, {30, "the ad is not loaded"});
    if (adOnScreen()) return displayFailed(video, info, {31, "another ad is on screen"});
    if (settings.failDisplays)
        return displayFailed(video, info, {32, "the ad could not be shown (displays are set to fail)"});
    open(video);
}

void HouseAds::open(RewardedVideo& video) {
    // Taken before nextCard_ moves on in the next statement, so the reported creative is the card
    // really shown.
    showingInfo_ = infoFor(video);
    const HouseAdCard card = cards.empty() ? HouseAdCard{} : cards[nextCard_++ % cards.size()];
    showing_ = video.weak_from_this();
    rewarded_ = false;
    // A length of 90 becomes 60 and a negative one 0; NaN or infinity falls back to 5 seconds,
    // since a deadline made from either would never be reached.
    const float length = std::isfinite(settings.countdownSeconds) ? std::clamp(settings.countdownSeconds, 0.0f, 60.0f)
                                                                  : 5.0f;
    endsAt_ = world_.time().unscaledTime + length;

    Node* root = world_.createRoot("AdOverlay");
    root->addComponent<Canvas>()->sortOrder = kOverlaySortOrder;
    world_.keepAcrossLoads(root);
    auto* back = root->createChild("AdBackground")->addComponent<Image>();
    back->fillParent = true;
    back->color = {0.02f, 0.02f, 0.03f, 0.97f};
    back->cornerRadius = 0;
    back->raycastTarget = true;
    auto* face = widget<Image>(*root, "AdCard", {0.5f, 0.5f}, {0, 0}, {1500, 860});
    face->color = card.color;
    face->cornerRadius = 40;
    auto* title = widget<Text>(*root, "AdTitle", {0.5f, 0.5f}, {0, -250}, {1400, 160});
    title->text = "<b>" + card.title + "</b>";
    title->fontSize = 110;
    auto* body = widget<Text>(*root, "AdText", {0.5f, 0.5f}, {0, -40}, {1400, 200});
    body->text = card.text;
    body->fontSize = 52;
    countdown_ = widget<Text>(*root, "AdCountdown", {0.5f, 0.5f}, {0, 250}, {900, 120});
    countdown_->fontSize = 64;
    auto* close = widget<Button>(*root, "adclose", {1, 0}, {-110, 90}, {140, 140});
    close->label.assign(1, 'X');  // GCC 12 warns falsely (-Wrestrict) on the plain assignment here
    close->fontSize = 70;
    // The handler holds only a weak reference to the flag, so it can tell that the service has
    // gone before it touches this.
    std::weak_ptr<bool> alive = alive_;
    close->onClick.add([this, alive] {
        if (auto a = alive.lock(); a && *a) this->close();
    });
    closeButton_ = &close->node();
    closeButton_->setActive(false);
    // Must be set before update() runs: without an overlay that call returns early and the
    // countdown text stays unfilled until the next frame.
    overlay_ = root;
    update();

    pause();
    displayed(video, showingInfo_);
}

float HouseAds::secondsLeft() const {
    if (!overlay_ || rewarded_) return 0;
    return static_cast<float>(std::max(endsAt_ - world_.time().unscaledTime, 0.0));
}

void HouseAds::update() {
    const double now = world_.time().unscaledTime;
    for (auto it = loads_.begin(); it != loads_.end();) {
        auto v = it->video.lock();
        // The load holds its video weakly; if the video has died there is nobody to tell and the
        // entry is just dropped.
        if (!v) {
            it = loads_.erase(it);
        } else if (now >= it->readyAt) {
            loaded(*v, infoFor(*v));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    if (!overlay_) {
        unpause();  // the card went some other way than its close button
        return;
    }
    // rewarded_ makes this a one-time step per ad, though the deadline stays passed on later
    // frames.
    if (!rewarded_ && now >= endsAt_) {
        rewarded_ = true;
        if (auto v = showing_.lock()) rewarded(*v, showingInfo_);
        if (closeButton_) closeButton_->setActive(true);
    }
    if (countdown_) {
        // Rounded up, so 4.2 seconds left reads 5 and the text stays at 1 until the reward is due.
        countdown_->text = rewarded_ ? "" : "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft())));
        countdown_->node().setActive(!rewarded_);
    }
}

// Does nothing before the reward, so a direct call can't cut the countdown short. The video ends
// as Shown, which startShow() refuses until it has been loaded again.
void HouseAds::close() {
    if (!overlay_ || !rewarded_) return;
    world_.destroy(overlay_.get());
    overlay_ = nullptr;
    if (auto v = showing_.lock()) shown(*v);
    showing_.reset();
    unpause();
}

void HouseAds::pause() {
    // The paused_ check keeps a second call from saving the already zeroed time scale as the one
    // to restore.
    if (!pauseGameWhileShowing() || paused_) return;
    paused_ = true;
    savedTimeScale_ = world_.time().timeScale;
    world_.time().timeScale = 0;
    if (auto* mixer = world_.service<AudioMixer>()) {
        savedAudioPaused_ = mixer->paused();
        mixer->setPaused(true);
    }
}

// Goes by paused_ and not by the current setting, so switching the option off during an ad still
// restores the game. Repeated calls are harmless, which update() relies on when no card is up.
void HouseAds::unpause() {
    if (!paused_) return;
    paused_ = false;
    world_.time().timeScale = savedTimeScale_;
    if (auto* mixer = world_.service<AudioMixer>()) mixer->setPaused(savedAudioPaused_);
}

}  // namespace dl
