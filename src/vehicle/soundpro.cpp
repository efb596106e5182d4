/*
 * Each frame it reads the stored stroke again and sets the rpm of that stroke's synthesiser alone,
 * leaving the other untouched.
 */
#include "vehicle/soundpro.h"

#include "platform/audio/EngineSynth.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Slider.h"
#include "profile/ProfileKeys.h"

namespace dl {

void soundpro::frameTick() {
    strokenum = profile::keys::numstroke.get(world().profile());
    // Any other stored value drives neither synthesiser.
    if (strokenum != 0 && strokenum != 1) return;
    EngineSynth* target = strokenum == 0 ? ress4.get() : ress2.get();
    if (!missing_.check(target && rpmSlider, *this, "rpmSlider or the synthesiser of the stored stroke is not set"))
        return;
    // The two-stroke idles lower and revs from there.
    const float offset = strokenum == 0 ? 1.1f : 0.6f;
    // A slider at 0.5 gives 1600 for stroke 0, 1100 for stroke 1.
    target->rpm = (rpmSlider->value() + offset) * 1000.0f;
}

}  // namespace dl
