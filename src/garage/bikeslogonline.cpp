/*
 * Fills the vehicle dropdown from the lists the profile has unlocked, selects the stored caption
 * and stores back the caption shown. Binding happens once in awake; onEnable does nothing unless
 * that succeeded.
 */
#include "garage/bikeslogonline.h"

#include <algorithm>

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void bikeslogonline::awake() {
    bound_ = picker::bind(*this, dropdownbie, "dropdownbie", &bikeslogonline::AjustarBie, missing_);
}

void bikeslogonline::onEnable() {
    // Without its captions the picker would store an empty kind over the player's.
    if (!bound_ || !missing_.check(!main_DropOptions.empty(), *this, "main_DropOptions")) return;
    const ProfileStore& profile = world().profile();
    // A reference to the widget's own list, so the edits below change what the dropdown offers.
    std::vector<std::string>& options = dropdownbie->options;
    options = main_DropOptions;
    const std::pair<const profile::IntKey&, const std::vector<std::string>&> unlocked[] = {
        {profile::keys::newmods, mdv_DropOptions},
        {profile::keys::newmods2, mxe_DropOptions},
        {profile::keys::kart, kart_DropOptions},
    };
    for (const auto& [flag, list] : unlocked)
        if (flag.get(profile) == 1) options.insert(options.end(), list.begin(), list.end());
    numbie = profile::keys::numbie.get(profile);
    // A kind no longer offered keeps the position last matched.
    for (int i = 0; i < int(options.size()); ++i)
        if (options[std::size_t(i)] == numbie) valorbk = i;
    // The list must be complete before this, since valorbk is a position in it.
    dropdownbie->setValue(valorbk);
    // A stored kind that is no longer offered is overwritten here by the caption shown.
    AjustarBie();
}

void bikeslogonline::AjustarBie() {
    if (!dropdownbie || dropdownbie->options.empty()) return;
    // Negatives become 0 before the unsigned cast; with 10 options, a value of 12 gives 9.
    const std::size_t shown = std::min(std::size_t(std::max(0, dropdownbie->value())), dropdownbie->options.size() - 1);
    numbie = dropdownbie->options[shown];
    profile::keys::numbie.set(world().profile(), numbie);
}

}  // namespace dl
