/*
 * Builds the helmet captions on construction, binds the dropdown in awake, and on each enabling
 * refills the list and reloads the stored helmet.
 */
#include "garage/logihelmetdrop.h"

#include "garage/AppearanceTables.h"
#include "garage/PickerBinding.h"
#include "garage/PickerCaptions.h"
#include "platform/engine/World.h"

namespace dl {

logihelmetdrop::logihelmetdrop() {
    // Table order gives the option indices, so the first colour is helmet 0.
    for (const NamedColour& c : helmetColours) main_DropOptions.emplace_back(c.caption);
    helmet_DropOptions.emplace_back(captions::roxHelmet);
}

void logihelmetdrop::awake() {
    bound_ = picker::bind(*this, dropdowncohel, "dropdowncohel", &logihelmetdrop::heAjustarColor, missing_);
}

void logihelmetdrop::onEnable() {
    if (!bound_) return;
    std::vector<std::string>& options = dropdowncohel->options;
    options = main_DropOptions;
    if (profile::keys::helmetmod.get(world().profile()) == 1)
        options.insert(options.end(), helmet_DropOptions.begin(), helmet_DropOptions.end());
    // Loading comes after the list is complete: with helmetmod at 1, a stored 9 needs the tenth
    // option to exist.
    picker::load(*this, dropdowncohel, profile::keys::hnumcol, &hnumcol, &logihelmetdrop::heAjustarColor);
}

void logihelmetdrop::heAjustarColor() {
    picker::store(world().profile(), dropdowncohel, profile::keys::hnumcol, &hnumcol);
}

}  // namespace dl
