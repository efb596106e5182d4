#include "flow/OpenSceneManager.h"

#include "platform/engine/World.h"

namespace dl {

// An unknown name is logged by the loader and the current scene stays.
void OpenSceneManager::OpenScene(const std::string& name) { world().loadScene(name); }

}  // namespace dl
