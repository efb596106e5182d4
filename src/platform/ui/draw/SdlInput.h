#pragma once
// The window's SDL events (mouse, touch fingers, keys, game controllers, typed text) as the
// UiSystem's pointers, keys and pad input.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/Math.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace dl {

class World;

class SdlInput {
public:
    SdlInput(World& world, SDL_Window* window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Opens the game controllers already plugged in; later ones open as they arrive.
    void openPads();
    // Closes them, and the controller subsystem when openPads started it.
    void closePads();
    // True when the event was the UI's (a touch on a widget, a bound key).
    bool handle(const SDL_Event& e);

private:
    Vec2 fingerPoint(float nx, float ny) const;
    int fingerPointer(std::int64_t finger, bool create);

    World& world_;
    SDL_Window* window_;
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id
    std::vector<_SDL_GameController*> pads_;
    bool padsReady_ = false;  // the controller subsystem is ours to quit
};

}  // namespace dl
