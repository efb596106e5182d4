#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context. Each frame is composed in an
// off-screen colour buffer (frameBuffer()): the renderer draws the 3D scene into it, then the
// overlays (the UI) draw on top; screenshots read it and swap() shows it. Reading our own buffer
// rather than the window's back buffer keeps screenshots right for hidden and covered windows.
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace dl {

class World;

struct WindowOptions {
    std::string title = "Dirtline";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;  // desktop fullscreen; F11 toggles
    bool vsync = true;
    bool hidden = false;  // tests and screenshots need no visible window
    // A fixed-size, hidden window without vsync, for tests and benchmarks.
    static WindowOptions offscreen(int width, int height) {
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.resizable = false;
        o.vsync = false;
        o.hidden = true;
        return o;
    }
};

// RGBA pixels, row 0 at the top. (Not Image: that name is the UI widget's.)
struct PixelImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Unchecked: the four bytes of pixel (x, y).
    const unsigned char* pixel(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// Writes RGBA pixels (row 0 at the top) as a PNG. False, with the reason logged, on failure.
bool writePng(const std::string& path, const PixelImage& image);

class Window {
public:
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when SDL, the window or a 3.3 core context could not be made; error() says why.
    bool isOpen() const { return window_ != nullptr && context_ != nullptr; }
    // Empty when the window opened.
    const std::string& error() const { return error_; }

    // Every SDL event goes to the listeners in the order they were added until one returns true
    // (consumed). The window then handles what is left itself: quit sets World::quit, F11
    // toggles fullscreen, a resize resizes the frame buffer. Returns an id for removal.
    using EventListener = std::function<bool(const SDL_Event&)>;
    int addEventListener(EventListener listener);
    void removeEventListener(int id);
    // Drains SDL's queue; `world` (may be null) receives quit requests.
    void pumpEvents(World* world);

    // Overlays draw after the 3D scene, into frameBuffer() with the viewport set to
    // drawableSize(), before the screenshot and the swap. Returns an id for removal.
    int addOverlay(std::function<void()> draw);
    void removeOverlay(int id);
    // Every overlay in the order added, each with frameBuffer() bound; nothing without a window.
    void drawOverlays();

    // Binds frameBuffer() as the draw target, sized to drawableSize().
    void bindFrameBuffer();
    // The GL framebuffer name; 0 without a window.
    unsigned frameBuffer() const { return frameFbo_; }
    // The composed frame as it stands (after overlays if drawOverlays() ran).
    PixelImage readPixels();
    // readPixels() as a PNG; false, with the reason logged, without a window or when writing fails.
    bool saveScreenshot(const std::string& path);
    // Shows the composed frame.
    void swap();

    // Desktop fullscreen; a refusal is logged and leaves the mode as it was.
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    // Adaptive sync where the driver offers it, else plain vsync.
    void setVsync(bool on);
    bool vsync() const { return vsync_; }

    struct Size {
        int width = 0, height = 0;
    };
    Size size() const;          // window size in screen coordinates
    Size drawableSize() const;  // in pixels (differs on high-DPI screens)
    // Null when the window did not open, as glContext() is then.
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    // The first line for shaders made for this context.
    const char* glslVersion() const { return "#version 330 core"; }

    // Multisampling the renderer may use (0 or 1 when the driver has none).
    int maxSamples() const { return maxSamples_; }

private:
    void ensureFrameBuffer();
    void releaseFrameBuffer();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // an SDL_GLContext
    std::string error_;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool ownsSdlVideo_ = false;
    int maxSamples_ = 0;
    unsigned frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    int frameW_ = 0, frameH_ = 0;
    int nextId_ = 1;
    struct Listener {
        int id;
        EventListener fn;
    };
    struct Overlay {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    std::vector<Overlay> overlays_, drawing_;
};

}  // namespace dl
