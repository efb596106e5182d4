/*
 * Reads the size and fullscreen state of the live SDL window for the settings, and applies a
 * requested mode to it. tryMode() checks the size first, then leaves fullscreen if it must, sets
 * the size, and enters fullscreen last. Both it and mode() maintain windowed_, so the windowed
 * size is still known while the window fills the screen.
 */
#include "platform/render/WindowDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/engine/World.h"
#include "platform/render/Window.h"

namespace dl {

namespace {
std::string sides(int w, int h) { return std::to_string(w) + " \u00d7 " + std::to_string(h); }
}  // namespace

WindowDisplay& WindowDisplay::install(World& world, Window& window) {
    // A raw pointer is kept because ownership moves into the World on the next line; the returned
    // reference owns nothing.
    auto* display = new WindowDisplay(window);
    world.ownService(std::unique_ptr<DisplaySettings>(display));
    return *display;
}

DisplayMode WindowDisplay::mode() const {
    SDL_Window* w = window_.sdlWindow();
    if (!w) return DisplaySettings::mode();
    // Desktop fullscreen contains the SDL_WINDOW_FULLSCREEN bit, so this one test covers both
    // kinds.
    const bool fullscreen = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    // Fullscreen, SDL reports the display's size: the window's own is the one kept from before.
    if (!fullscreen || windowed_.width == 0) SDL_GetWindowSize(w, &windowed_.width, &windowed_.height);
    return {fullscreen, windowed_};
}

std::vector<WindowSize> WindowDisplay::windowSizes() const {
    SDL_Window* w = window_.sdlWindow();
    if (!w) return DisplaySettings::windowSizes();
    std::vector<WindowSize> sizes;
    const int display = SDL_GetWindowDisplayIndex(w);
    // A negative display index means SDL could not tell; the loop then runs zero times and the
    // list holds just the window's own size.
    for (int i = 0, n = display < 0 ? 0 : SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w < kMinSide || m.h < kMinSide) continue;
        const WindowSize s{m.w, m.h};
        // SDL lists a size again for each refresh rate, so 1920 x 1080 at 60 and 144 Hz becomes
        // one entry.
        if (std::find(sizes.begin(), sizes.end(), s) == sizes.end()) sizes.push_back(s);
    }
    const WindowSize own = mode().size;
    if (std::find(sizes.begin(), sizes.end(), own) == sizes.end()) sizes.push_back(own);
    // Widest first, then tallest: 1920 x 1080, 1280 x 1024, 1280 x 720.
    std::sort(sizes.begin(), sizes.end(), [](const WindowSize& a, const WindowSize& b) {
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
    return sizes;
}

bool WindowDisplay::tryMode(const DisplayMode& wanted, std::string& why) {
    SDL_Window* w = window_.sdlWindow();
    if (!w) {
        why = "there is no window";
        return false;
    }
    const WindowSize size = wanted.size;
    if (size.width < kMinSide || size.height < kMinSide || size.width > kMaxSide || size.height > kMaxSide) {
        why = "a window side must be " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels";
        return false;
    }
    SDL_Rect bounds;
    // An unknown display index falls back to display 0, and if the bounds cannot be read this
    // check is skipped.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &bounds) == 0 &&
        (size.width > bounds.w || size.height > bounds.h)) {
        why = "larger than the display's " + sides(bounds.w, bounds.h);
        return false;
    }
    if (!wanted.fullscreen && window_.fullscreen()) {
        window_.setFullscreen(false);
        // setFullscreen() returns nothing, so a refusal shows only in the state read back.
        if (window_.fullscreen()) {
            why = std::string("the window would not leave fullscreen: ") + SDL_GetError();
            return false;
        }
    }
    // Fullscreen, SDL keeps the size for when the window comes back.
    SDL_SetWindowSize(w, size.width, size.height);
    windowed_ = size;
    if (wanted.fullscreen) {
        if (!window_.fullscreen()) window_.setFullscreen(true);
        if (!window_.fullscreen()) {
            why = std::string("fullscreen was refused: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    // The window may end up with another size than the one asked for, so success means an exact
    // match.
    int gotW = 0, gotH = 0;
    SDL_GetWindowSize(w, &gotW, &gotH);
    if (gotW != size.width || gotH != size.height) {
        why = "the window stayed " + sides(gotW, gotH);
        return false;
    }
    return true;
}

}  // namespace dl
