#pragma once
// Starts the advertising service when it activates; once the service is ready it shows the
// watch-video button (through SpinAd::LoadAd).
#include "platform/ads/AdsService.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class SpinAd;

class InicioNewAds : public Behaviour, public AdsListener {
public:
    Ref<SpinAd> adspin;

    void awake() override;
    void onDestroy() override;
    void onAdsInitialized() override;
    void onAdsInitializationFailed(const AdError& error) override;

private:
    AdsService* ads_ = nullptr;  // the World's, which outlives every scene
};

}  // namespace dl
