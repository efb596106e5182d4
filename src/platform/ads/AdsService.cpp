/*
 * Holds the state of the rewarded videos and turns each outcome into a closure in queue_, which
 * input() runs before calling update(). A derived service overrides initialize, startLoad and
 * startShow, and reports through protected methods such as loaded() and displayed(). Those change
 * the state at once, so state() can be ahead of what the listeners have heard. Videos are shared
 * with their callers, while listeners are plain pointers that must be removed before they are
 * destroyed.
 */
#include "platform/ads/AdsService.h"

#include <algorithm>

namespace dl {

namespace {
// The length must match exactly, so an empty string fails for both the key and the unit id.
bool digitsAndLowercase(std::string_view s, std::size_t length) {
    return s.size() == length &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}
}  // namespace

bool validAppKey(std::string_view key) { return digitsAndLowercase(key, 9); }
bool validUnitId(std::string_view id) { return digitsAndLowercase(id, 16); }

std::string AdInfo::describe() const {
    std::string s = "unit ";
    s.append(unitId).append(", ").append(network).append(", ").append(creative);
    return s;
}

std::string AdError::describe() const {
    std::string s = "error ";
    s.append(std::to_string(code)).append(": ").append(message);
    return s;
}

void RewardedVideo::addListener(RewardedVideoListener& l) {
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void RewardedVideo::removeListener(RewardedVideoListener& l) { std::erase(listeners_, &l); }

void RewardedVideo::load() {
    if (service_) service_->startLoad(*this);
}
void RewardedVideo::show() {
    if (service_) service_->startShow(*this);
}

void RewardedVideo::each(const std::function<void(RewardedVideoListener&)>& f) {
    // A listener may remove itself or another one from inside its notification.
    const auto copy = listeners_;
    // The live list is checked before each call, so a listener removed meanwhile, and perhaps
    // destroyed, is not touched. One added during the round waits for the next notification.
    for (RewardedVideoListener* l : copy)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

AdsService::AdsService(World& world) : world_(world) { world_.addSystem(this); }

AdsService::~AdsService() {
    world_.removeSystem(this);
    // Another service may have taken the World's slot by now; only this one's own entry is
    // cleared.
    if (world_.service<AdsService>() == this) world_.setService<AdsService>(nullptr);
    // Callers may still hold a video; with service_ null its load() and show() do nothing.
    for (auto& v : videos_) v->service_ = nullptr;
}

void AdsService::addListener(AdsListener& l) {
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void AdsService::removeListener(AdsListener& l) { std::erase(listeners_, &l); }

void AdsService::initialize(std::string_view) {
    initializationDone(false, {1, "no advertising service in this build"});
}

// The copy kept in videos_ lets a video live until the service ends even if the caller drops its
// pointer, so its queued notifications still find it.
std::shared_ptr<RewardedVideo> AdsService::makeRewardedVideo(std::string_view unitId) {
    videos_.push_back(std::make_shared<RewardedVideo>(*this, std::string(unitId)));
    return videos_.back();
}

void AdsService::startLoad(RewardedVideo& video) { loadFailed(video, {1, "no advertising service in this build"}); }

void AdsService::startShow(RewardedVideo& video) {
    displayFailed(video, {video.unitId(), "none", "nothing"}, {2, "the ad is not loaded"});
}

void AdsService::post(std::function<void()> notification) { queue_.push_back(std::move(notification)); }

void AdsService::deliver() {
    // Notifications posted while delivering wait for the next frame.
    std::vector<std::function<void()>> now;
    // The swap also keeps the loop valid: a post from inside a notification grows queue_, not the
    // vector being walked.
    now.swap(queue_);
    for (auto& n : now) n();
}

void AdsService::input(World&) {
    deliver();
    update();
}

void AdsService::initializationDone(bool ok, AdError error) {
    // Set now rather than at delivery, so a load started right after a successful initialize is
    // not refused for want of it.
    initialized_ = ok;
    post([this, ok, error] {
        const auto copy = listeners_;
        for (AdsListener* l : copy) {
            if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
            if (ok) l->onAdsInitialized();
            else l->onAdsInitializationFailed(error);
        }
    });
}

void AdsService::notifyVideo(RewardedVideo& video, std::function<void(RewardedVideoListener&)> f) {
    // The queue does not extend a video's life; if the video is gone by delivery, its notification
    // is dropped.
    std::weak_ptr<RewardedVideo> weak = video.weak_from_this();
    post([weak, f = std::move(f)] {
        if (auto v = weak.lock()) v->each(f);
    });
}

void AdsService::loaded(RewardedVideo& video, const AdInfo& info) {
    video.state_ = RewardedVideo::State::Loaded;
    notifyVideo(video, [info](RewardedVideoListener& l) { l.onAdLoaded(info); });
}

void AdsService::loadFailed(RewardedVideo& video, const AdError& error) {
    video.state_ = RewardedVideo::State::Failed;
    notifyVideo(video, [error](RewardedVideoListener& l) { l.onAdLoadFailed(error); });
}

void AdsService::displayed(RewardedVideo& video, const AdInfo& info) {
    video.state_ = RewardedVideo::State::Showing;
    notifyVideo(video, [info](RewardedVideoListener& l) { l.onAdDisplayed(info); });
}

void AdsService::displayFailed(RewardedVideo& video, const AdInfo& info, const AdError& error) {
    // A loaded video that could not show now may be shown again later.
    if (video.state_ != RewardedVideo::State::Loaded) video.state_ = RewardedVideo::State::Failed;
    notifyVideo(video, [info, error](RewardedVideoListener& l) { l.onAdDisplayFailed(info, error); });
}

void AdsService::rewarded(RewardedVideo& video, const AdInfo& info) {
    // The reward leaves the state alone: the video still counts as Showing until shown() is
    // called.
    notifyVideo(video, [info](RewardedVideoListener& l) { l.onAdRewarded(info); });
}

}  // namespace dl
