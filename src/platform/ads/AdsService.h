#pragma once
// The advertising service as the game sees it: initialise with an application key, optionally
// pause the game while an ad is on screen, and rewarded-video objects made per unit id that load,
// show and report back. Every notification is queued and delivered on the main thread, at the
// start of a World frame (the service is a WorldSystem), never from inside the call that caused it.
//
// This base class is also the null service for headless runs: initialisation fails and every
// load fails, so nothing is ever shown.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/World.h"

namespace dl {

struct AdsSettings {
    std::string appKey;          // 9 characters, digits and lowercase letters
    std::string rewardedUnitId;  // 16 characters, digits and lowercase letters
    float loadSeconds = 0.5f;    // how long a load takes
    float countdownSeconds = 5;  // an ad's length; the reward comes at its end
    // Make every load, or every display, fail, so the failure paths can be tried.
    bool failLoads = false;
    bool failDisplays = false;
};

// The forms AdsSettings describes: a 9-character key, a 16-character unit id.
bool validAppKey(std::string_view key);
bool validUnitId(std::string_view id);

struct AdInfo {
    std::string unitId;
    std::string network;           // who served it
    std::string creative;          // what was shown
    std::string describe() const;  // "unit <id>, <network>, <creative>"
};

struct AdError {
    int code = 0;
    std::string message;
    std::string describe() const;  // "error <code>: <message>"
};

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void onAdsInitialized() {}
    virtual void onAdsInitializationFailed(const AdError&) {}
};

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onAdLoaded(const AdInfo&) {}
    virtual void onAdLoadFailed(const AdError&) {}
    virtual void onAdDisplayed(const AdInfo&) {}
    // A loaded video that could not show stays loaded and may be shown again.
    virtual void onAdDisplayFailed(const AdInfo&, const AdError&) {}
    virtual void onAdRewarded(const AdInfo&) {}
};

class AdsService;

class RewardedVideo : public std::enable_shared_from_this<RewardedVideo> {
public:
    enum class State { New, Loading, Loaded, Showing, Shown, Failed };

    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    // Not owned: remove it before it dies. Adding it twice keeps one; removing is safe inside a notification.
    void addListener(RewardedVideoListener& l);
    void removeListener(RewardedVideoListener& l);
    std::size_t listenerCount() const { return listeners_.size(); }
    // Answered by onAdLoaded or onAdLoadFailed at the start of a later frame; nothing once the service is gone.
    void load();
    // Answered by onAdDisplayed then onAdRewarded, or by onAdDisplayFailed, at the start of later frames.
    void show();

    RewardedVideo(AdsService& service, std::string unitId) : service_(&service), unitId_(std::move(unitId)) {}

private:
    friend class AdsService;
    void each(const std::function<void(RewardedVideoListener&)>& f);
    AdsService* service_;
    std::string unitId_;
    State state_ = State::New;
    std::vector<RewardedVideoListener*> listeners_;
};

class AdsService : public WorldSystem {
public:
    // The World's service, or null.
    static AdsService* of(World& world) { return world.service<AdsService>(); }
    // Makes a service of type T the World's, owned by it. Once per World. It is found by its own
    // type too (world.service<HouseAds>()), for what only that kind of service tells.
    template <class T, class... Args>
    static T& install(World& world, Args&&... args) {
        auto s = std::make_unique<T>(world, std::forward<Args>(args)...);
        T& raw = *s;
        world.ownService<AdsService>(std::move(s));
        if constexpr (!std::is_same_v<T, AdsService>) world.setService<T>(&raw);
        return raw;
    }

    explicit AdsService(World& world);
    ~AdsService() override;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    AdsSettings settings;

    // Not owned, as for a video's listeners.
    void addListener(AdsListener& l);
    void removeListener(AdsListener& l);
    // Answered at the start of the next frame; the base service always fails.
    virtual void initialize(std::string_view appKey);
    // True from a successful initialize() on, before its notification arrives.
    bool initialized() const { return initialized_; }
    // While an ad is on screen: time scale 0 and the game's audio paused, both restored after.
    void setPauseGameWhileShowing(bool on) { pauseWhileShowing_ = on; }
    bool pauseGameWhileShowing() const { return pauseWhileShowing_; }
    // A new object on every call, even for a unit id made before; the id is checked when it loads.
    std::shared_ptr<RewardedVideo> makeRewardedVideo(std::string_view unitId);
    // Every rewarded-video object made so far; the service keeps them, as callers may not.
    const std::vector<std::shared_ptr<RewardedVideo>>& rewardedVideos() const { return videos_; }
    // An ad covers the screen now; never for the null service.
    virtual bool adOnScreen() const { return false; }

    // Delivers the queued notifications (the frame's input stage does this).
    void deliver();
    void input(World&) override;

protected:
    friend class RewardedVideo;
    virtual void startLoad(RewardedVideo& video);
    virtual void startShow(RewardedVideo& video);
    // Queued for the next delivery.
    void post(std::function<void()> notification);
    void initializationDone(bool ok, AdError error = {});
    void loading(RewardedVideo& video) { video.state_ = RewardedVideo::State::Loading; }
    void shown(RewardedVideo& video) { video.state_ = RewardedVideo::State::Shown; }
    void loaded(RewardedVideo& video, const AdInfo& info);
    void loadFailed(RewardedVideo& video, const AdError& error);
    void displayed(RewardedVideo& video, const AdInfo& info);
    void displayFailed(RewardedVideo& video, const AdInfo& info, const AdError& error);
    void rewarded(RewardedVideo& video, const AdInfo& info);
    // Frame work of a service that shows something (after the deliveries).
    virtual void update() {}
    World& world_;

private:
    void notifyVideo(RewardedVideo& video, std::function<void(RewardedVideoListener&)> f);
    std::vector<AdsListener*> listeners_;
    std::vector<std::shared_ptr<RewardedVideo>> videos_;
    std::vector<std::function<void()>> queue_;
    bool initialized_ = false;
    bool pauseWhileShowing_ = false;
};

}  // namespace dl
