#pragma once
// What every option picker does with its widget: its store operation hears the widget's
// value-changed event, and loading puts the stored value into the widget and stores what the
// widget then shows straight back (a value beyond the options is limited by the widget).
#include <string_view>

#include "garage/RequiredFields.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Slider.h"
#include "profile/ProfileKeys.h"

namespace dl::picker {

// Runs `op` on `self` at every change of `widget`, for as long as `self` lives. False, reported
// once, when the widget is not set.
template <class Self, class W>
bool bind(Self& self, const Ref<W>& widget, std::string_view field, void (Self::*op)(), RequiredFields& missing) {
    if (!missing.check(static_cast<bool>(widget), self, field)) return false;
    widget->onValueChanged.add([ref = Ref<Self>(&self), op](auto) {
        if (Self* s = ref.get()) (s->*op)();
    });
    return true;
}

// Load, then store: the key (default 0) into `copy` and the dropdown, then `op`.
template <class Self>
void load(Self& self, const Ref<Dropdown>& dropdown, const profile::IntKey& key, int* copy, void (Self::*op)()) {
    if (!dropdown) return;
    const int stored = key.get(self.world().profile());
    if (copy) *copy = stored;
    dropdown->setValue(stored);
    (self.*op)();
}

// The dropdown's current value into the key and `copy`.
inline void store(ProfileStore& profile, const Ref<Dropdown>& dropdown, const profile::IntKey& key, int* copy) {
    if (!dropdown) return;
    key.set(profile, dropdown->value());
    if (copy) *copy = dropdown->value();
}

// A slider's value into its key.
inline void store(ProfileStore& profile, const Ref<Slider>& slider, const profile::FloatKey& key) {
    if (slider) key.set(profile, slider->value());
}

// One slider of a free-colour picker: its field, the key and default it starts from, its store operation.
template <class Self>
struct Channel {
    const Ref<Slider>& slider;
    std::string_view field;
    const profile::FloatKey& key;
    void (Self::*save)();
};

}  // namespace dl::picker
