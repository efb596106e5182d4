/*
 * Leaves the current scene for the menu, by fixed name.
 */
#include "flow/GoMenu.h"

#include "platform/engine/World.h"

namespace dl {

void GoMenu::Menugo() { world().loadScene("Menu"); }

}  // namespace dl
