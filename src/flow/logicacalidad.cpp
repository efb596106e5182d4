/*
 * Carries the stored quality level to the dropdown, then from the dropdown to the engine's quality
 * settings.
 */
#include "flow/logicacalidad.h"

#include "platform/engine/QualitySettings.h"
#include "platform/engine/World.h"

namespace dl {

void logicacalidad::awake() {
    setting_.show(dropdownqua, profile::keys::numcalidad, *this, "dropdownqua");
    Ajustarcalidad();
}

void logicacalidad::Ajustarcalidad() {
    int level = 0;
    // A failed store ends here, so the placeholder 0 never reaches the engine or calit.
    if (!setting_.store(dropdownqua, profile::keys::numcalidad, *this, "dropdownqua", level)) return;
    QualitySettings::of(world()).setLevel(level);
    calit = level;
}

}  // namespace dl
