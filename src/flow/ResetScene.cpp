/*
 * Starts the ride over by loading the game scene again.
 */
#include "flow/ResetScene.h"

#include "platform/engine/World.h"

namespace dl {

void ResetScene::Rest() { world().loadScene("Game"); }

}  // namespace dl
