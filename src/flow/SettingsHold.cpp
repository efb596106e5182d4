/*
 * Holds the time scale at 0 while enabled; on disable, PauseMenu::GameIsPaused decides whether
 * time restarts.
 */
#include "flow/SettingsHold.h"

#include "flow/PauseMenu.h"
#include "platform/engine/World.h"

namespace dl {

void SettingsHold::onEnable() { world().time().timeScale = 0; }

void SettingsHold::frameTick() { world().time().timeScale = 0; }

void SettingsHold::onDisable() {
    if (!PauseMenu::GameIsPaused) world().time().timeScale = 1;
}

}  // namespace dl
