#pragma once
// The game window's display mode: fullscreen or a window, and the window's size, with the sizes
// the display offers. The game's window puts its own in place (platform/render/WindowDisplay.h);
// without a window the World's own keeps the mode in memory and offers the common 16:9 sizes,
// so headless runs and tests go the same way.
#include <string>
#include <vector>

namespace dl {

class World;

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct DisplayMode {
    bool fullscreen = false;
    WindowSize size{};  // the window's size; kept for when fullscreen ends
    bool operator==(const DisplayMode&) const = default;
};

// "fullscreen" or "a 1280 × 720 window".
std::string describe(const DisplayMode& mode);

class DisplaySettings {
public:
    static constexpr int kMinSide = 64, kMaxSide = 16384;

    virtual ~DisplaySettings() = default;
    // The World's, made on first use.
    static DisplaySettings& of(World& world);

    // Sizes a window may take, largest first, each once; the window's own size among them.
    virtual std::vector<WindowSize> windowSizes() const;
    virtual DisplayMode mode() const { return mode_; }
    // Applies the mode at once. One that cannot be applied leaves the previous mode in place
    // (put back where it was half applied), says so in one log line naming both, and is false.
    bool apply(const DisplayMode& mode);

protected:
    // Tries the mode; false, with the reason in `why`, when it could not be applied whole.
    virtual bool tryMode(const DisplayMode& mode, std::string& why);

private:
    DisplayMode mode_{false, {1280, 720}};
};

}  // namespace dl
