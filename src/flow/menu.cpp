/*
 * Switches scenes by name: Play loads "Game", GoOnline loads "Loading".
 */
#include "flow/menu.h"

#include "platform/engine/World.h"

namespace dl {

void menu::Play() { world().loadScene("Game"); }
void menu::GoOnline() { world().loadScene("Loading"); }

}  // namespace dl
