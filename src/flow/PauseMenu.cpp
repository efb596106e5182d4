#include "flow/PauseMenu.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {

bool PauseMenu::GameIsPaused = false;

void PauseMenu::Pause() {
    // Without the panel there would be no Resume to press: refuse rather than freeze the ride.
    if (!pauseMenuUI) {
        log::error(describe() + ": pauseMenuUI is not set; not pausing");
        return;
    }
    pauseMenuUI->setActive(true);
    world().time().timeScale = 0;
    GameIsPaused = true;
}

void PauseMenu::Resume() {
    if (pauseMenuUI) pauseMenuUI->setActive(false);
    else log::error(describe() + ": pauseMenuUI is not set");
    world().time().timeScale = 1;
    GameIsPaused = false;
}

void PauseMenu::LoadMenu() {
    world().time().timeScale = 1;
    GameIsPaused = false;  // the panel goes with the scene; the flag must not outlive it
    world().loadScene("Menu");
}

void PauseMenu::LoadRestart() {
    world().time().timeScale = 1;
    GameIsPaused = false;
    world().loadScene("Game");
}

void PauseMenu::QuitGame() {
    log::info("Quitting game...");
    world().quit();
}

}  // namespace dl
