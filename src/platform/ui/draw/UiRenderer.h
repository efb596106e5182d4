#pragma once
// Draws every canvas of a World with Dear ImGui over the 3D frame, and passes the window's SDL
// events on to the UiSystem's input (SdlInput). Needs the window's GL context current; headless
// runs never create one.
#include <memory>

union SDL_Event;
struct SDL_Window;

namespace dl {

class World;
class Window;
class UiSystem;

class UiRenderer {
public:
    UiRenderer(World& world, SDL_Window* window, void* glContext);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Whether the drawing back end started; one that did not draws nothing and takes no event.
    bool ok() const { return ok_; }
    // True when the event was the UI's (a touch on a widget, a bound key).
    bool handleEvent(const SDL_Event& e);
    // Draws the canvases, then the open dropdown lists and the help overlay over them.
    void draw();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
};

// Hooks a UiRenderer into the game window's event listeners and overlays; detaches when destroyed.
class UiLayer {
public:
    UiLayer(World& world, Window& window);
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;
    // Whether its renderer started.
    bool ok() const { return renderer_ && renderer_->ok(); }

private:
    Window& window_;
    std::unique_ptr<UiRenderer> renderer_;
    int listener_ = 0, overlay_ = 0;
};

}  // namespace dl
