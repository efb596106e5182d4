#pragma once
// Ads of our own: a rewarded video is a full-screen card the application supplies (a title, a
// line of text, a colour), shown over everything with a visible countdown. When the countdown
// ends the viewer is rewarded and a close button appears; closing it takes the card away. Loads
// take AdsSettings::loadSeconds; the settings can make loads or displays fail. One ad is on
// screen at a time: showing another meanwhile fails. The countdown runs on unscaled time, so it
// goes on while the service holds the game paused.
//
// The card is a canvas named "AdOverlay" (sort order far above the game's) whose close button is
// "adclose"; it survives scene loads, as the ad stays up until it is closed.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdsService.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace dl {

class Node;
class Text;

struct HouseAdCard {
    std::string title;
    std::string text;
    Vec4 color{0.2f, 0.3f, 0.5f, 1};
};

class HouseAds : public AdsService {
public:
    explicit HouseAds(World& world, AdsSettings settings = {}, std::vector<HouseAdCard> cards = {});
    ~HouseAds() override;

    std::vector<HouseAdCard> cards;  // shown in turn, one per ad

    void initialize(std::string_view appKey) override;
    bool adOnScreen() const override { return overlay_ != nullptr; }
    // Seconds left on the countdown of the ad on screen (0 once rewarded, or with none).
    float secondsLeft() const;
    // Takes the ad away, once its reward is earned (the close button does this).
    void close();

protected:
    void startLoad(RewardedVideo& video) override;
    void startShow(RewardedVideo& video) override;
    void update() override;

private:
    void open(RewardedVideo& video);
    void pause();
    void unpause();
    AdInfo infoFor(const RewardedVideo& video) const;

    struct PendingLoad {
        std::weak_ptr<RewardedVideo> video;
        double readyAt;
    };
    std::vector<PendingLoad> loads_;
    std::weak_ptr<RewardedVideo> showing_;
    AdInfo showingInfo_;
    Ref<Node> overlay_;
    Ref<Text> countdown_;
    Ref<Node> closeButton_;
    double endsAt_ = 0;
    bool rewarded_ = false;
    std::size_t nextCard_ = 0;
    bool paused_ = false;
    float savedTimeScale_ = 1;
    bool savedAudioPaused_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dl
