/*
 * Ties the three sliders to their stored channels through one table, loading from the Picker keys
 * and saving to the plain ones.
 */
#include "garage/rgbhelm.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void rgbhelm::awake() {
    const ProfileStore& profile = world().profile();
    const picker::Channel<rgbhelm> channels[] = {
        {rslider, "rslider", profile::keys::rvhPicker, &rgbhelm::Saver},
        {gslider, "gslider", profile::keys::gvhPicker, &rgbhelm::Saveg},
        {bslider, "bslider", profile::keys::bvhPicker, &rgbhelm::Saveb},
    };
    // A slider that fails to bind is skipped alone, and the others still load.
    for (const auto& c : channels)
        if (picker::bind(*this, c.slider, c.field, c.save, missing_))
            c.slider->setValueWithoutNotify(c.key.get(profile));
}

void rgbhelm::Saver() { picker::store(world().profile(), rslider, profile::keys::rvh); }
void rgbhelm::Saveg() { picker::store(world().profile(), gslider, profile::keys::gvh); }
void rgbhelm::Saveb() { picker::store(world().profile(), bslider, profile::keys::bvh); }

}  // namespace dl
