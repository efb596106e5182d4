#pragma once
// The display settings over the game's SDL window: the sizes are the display's own modes (and
// the window's size now), fullscreen is the desktop's resolution, and a window may be as large
// as the display it is on. What SDL refuses, or a size it does not take, fails the change, and
// DisplaySettings puts the previous mode back.
#include <string>
#include <vector>

#include "platform/engine/DisplaySettings.h"

namespace dl {

class Window;
class World;

class WindowDisplay final : public DisplaySettings {
public:
    explicit WindowDisplay(Window& window) : window_(window) {}
    // Becomes the World's DisplaySettings; the window must outlive the World.
    static WindowDisplay& install(World& world, Window& window);

    std::vector<WindowSize> windowSizes() const override;
    DisplayMode mode() const override;

protected:
    bool tryMode(const DisplayMode& mode, std::string& why) override;

private:
    Window& window_;
    mutable WindowSize windowed_{};  // the size the window has, or will have once out of fullscreen
};

}  // namespace dl
