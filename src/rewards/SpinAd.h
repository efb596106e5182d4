#pragma once
// The watch-video button: each press loads a fresh rewarded video and shows it once loaded; its
// reward spins the prize wheel.
#include <memory>

#include "platform/ads/AdsService.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class SampleProjectSpinManager;

class SpinAd : public Behaviour, public RewardedVideoListener {
public:
    Ref<Node> botonanun;  // the watch-video button, hidden until the service is ready
    Ref<Node> loadcanv;   // the loading overlay while a video loads
    Ref<SampleProjectSpinManager> spsm;

    void LoadAd();
    void ShowAd();

    void onDestroy() override;
    void onAdLoaded(const AdInfo& info) override;
    void onAdLoadFailed(const AdError& error) override;
    void onAdDisplayed(const AdInfo& info) override;
    void onAdDisplayFailed(const AdInfo& info, const AdError& error) override;
    void onAdRewarded(const AdInfo& info) override;

private:
    void setShown(Ref<Node>& node, bool shown, const char* field);
    std::shared_ptr<RewardedVideo> rewardedVideoAd;
};

}  // namespace dl
