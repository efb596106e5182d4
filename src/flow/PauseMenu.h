#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class Node;

// The offline ride's pause panel. Pausing stops scaled time: physics steps and scaled waits
// stand still while frame ticks and the UI go on.
class PauseMenu : public Behaviour {
public:
    static bool GameIsPaused;  // process-wide, like the time scale it mirrors
    Ref<Node> pauseMenuUI;

    void Pause();
    void Resume();
    void LoadMenu();
    void LoadRestart();
    void QuitGame();
};

}  // namespace dl
