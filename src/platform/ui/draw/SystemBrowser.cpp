/*
 * Sets the world's openUrl hook to pass an address to SDL, logging SDL's error as a warning on
 * failure.
 */
#include "platform/ui/draw/SystemBrowser.h"

#include <SDL.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

void useSystemBrowser(World& world) {
    world.openUrl = [](const std::string& address) {
        if (SDL_OpenURL(address.c_str()) != 0) log::warning(std::string("The browser did not open: ") + SDL_GetError());
    };
}

}  // namespace dl
