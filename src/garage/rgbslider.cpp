/*
 * Binds one slider per channel from a single table; the value shown comes from a Picker key, the
 * value saved goes to the plain key.
 */
#include "garage/rgbslider.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void rgbslider::awake() {
    const ProfileStore& profile = world().profile();
    const picker::Channel<rgbslider> channels[] = {
        {rslider, "rslider", profile::keys::rvPicker, &rgbslider::Saver},
        {gslider, "gslider", profile::keys::gvPicker, &rgbslider::Saveg},
        {bslider, "bslider", profile::keys::bvPicker, &rgbslider::Saveb},
    };
    // Each row stands alone: a failed bind leaves only that slider without its stored value.
    for (const auto& c : channels)
        if (picker::bind(*this, c.slider, c.field, c.save, missing_))
            c.slider->setValueWithoutNotify(c.key.get(profile));
}

void rgbslider::Saver() { picker::store(world().profile(), rslider, profile::keys::rv); }
void rgbslider::Saveg() { picker::store(world().profile(), gslider, profile::keys::gv); }
void rgbslider::Saveb() { picker::store(world().profile(), bslider, profile::keys::bv); }

}  // namespace dl
