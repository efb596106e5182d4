/*
 * Registers with the World's advertising service, starts it, and on its success callback asks the
 * linked SpinAd to reveal its button. Without a service ads_ stays null and onDestroy has nothing
 * to undo.
 */
#include "rewards/InicioNewAds.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "rewards/SpinAd.h"

namespace dl {

void InicioNewAds::awake() {
    ads_ = AdsService::of(world());
    if (!ads_) {
        log::warning(describe() + ": the World has no advertising service");
        return;
    }
    // Listening starts before initialize, so a callback raised during that call is not missed.
    ads_->addListener(*this);
    ads_->initialize(ads_->settings.appKey);
    ads_->setPauseGameWhileShowing(true);
}

void InicioNewAds::onDestroy() {
    if (ads_) ads_->removeListener(*this);
}

void InicioNewAds::onAdsInitialized() {
    log::info("<color=#4682B4>Ads initialized!</color>");
    if (adspin) adspin->LoadAd();
    else log::warning(describe() + ": adspin is not set");
}

void InicioNewAds::onAdsInitializationFailed(const AdError&) {
    log::info("<color=#4682B4>Ads initialization error!</color>");
}

}  // namespace dl
