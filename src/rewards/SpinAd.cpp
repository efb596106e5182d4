/*
 * Runs one rewarded video per press: ShowAd raises the overlay and requests a video, onAdLoaded
 * shows it, and onAdRewarded asks the wheel to spin. The overlay comes down once a video is
 * displayed, or when loading or displaying fails.
 */
#include "rewards/SpinAd.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "rewards/SampleProjectSpinManager.h"

namespace dl {

void SpinAd::setShown(Ref<Node>& node, bool shown, const char* field) {
    // An unset node is logged under its field name and the caller carries on.
    if (node) node->setActive(shown);
    else log::warning(describe() + ": " + field + " is not set");
}

void SpinAd::LoadAd() { setShown(botonanun, true, "botonanun"); }

void SpinAd::ShowAd() {
    AdsService* ads = AdsService::of(world());
    if (!ads) {
        log::warning(describe() + ": the World has no advertising service");
        return;
    }
    // The overlay goes up before the request, so a result reported during load() still hides it
    // last.
    setShown(loadcanv, true, "loadcanv");
    rewardedVideoAd = ads->makeRewardedVideo(ads->settings.rewardedUnitId);
    // Listen before load(), so that its result reaches this object.
    rewardedVideoAd->addListener(*this);
    rewardedVideoAd->load();
}

void SpinAd::onDestroy() {
    // Null when no video was ever requested, so there is nothing to unhook.
    if (!rewardedVideoAd) return;
    rewardedVideoAd->removeListener(*this);
    log::info("<color=#4682B4>Ads: SpinEventDestroyed</color>");
}

void SpinAd::onAdLoaded(const AdInfo&) {
    log::info("<color=#4682B4>Ads: SpinLoaded</color>");
    // The current request's video: after two quick presses the first load shows the second
    // video, which fails if it has not loaded yet, and its own load then shows it.
    if (rewardedVideoAd) rewardedVideoAd->show();
}

void SpinAd::onAdLoadFailed(const AdError& error) {
    log::info(error.describe());
    setShown(loadcanv, false, "loadcanv");
}

void SpinAd::onAdDisplayed(const AdInfo& info) {
    log::info(info.describe());
    setShown(loadcanv, false, "loadcanv");
}

void SpinAd::onAdDisplayFailed(const AdInfo& info, const AdError& error) {
    log::info(info.describe() + "; " + error.describe());
    setShown(loadcanv, false, "loadcanv");
}

void SpinAd::onAdRewarded(const AdInfo&) {
    log::info("<color=#4682B4>Ads: SpinReward</color>");
    log::info("Spin the wheel");
    // The spin hangs on the reward, not on the video being displayed, and is dropped if the wheel
    // is still turning.
    if (spsm) spsm->OnSpinButtonClick();
    else log::warning(describe() + ": spsm is not set");
}

}  // namespace dl
