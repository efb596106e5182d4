/*
 * Switches the display mode, falling back to the previous one on failure, and lists the window
 * sizes on offer. apply holds the fixed sequence of try, restore and log, while the virtual
 * tryMode makes the change. The version here checks the sides and stores the mode.
 */
#include "platform/engine/DisplaySettings.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

std::string describe(const DisplayMode& mode) {
    if (mode.fullscreen) return "fullscreen";
    return "a " + std::to_string(mode.size.width) + " \u00d7 " + std::to_string(mode.size.height) + " window";
}

DisplaySettings& DisplaySettings::of(World& world) {
    // A service already in the World takes precedence, so the default is made only when there is
    // none.
    if (auto* d = world.service<DisplaySettings>()) return *d;
    return *world.ownService(std::make_unique<DisplaySettings>());
}

std::vector<WindowSize> DisplaySettings::windowSizes() const {
    std::vector<WindowSize> sizes{{1920, 1080}, {1600, 900}, {1280, 720}};
    const WindowSize own = mode().size;
    // Added only when not listed, which keeps sizes unique; the sort then puts it in place, so
    // 1024 by 768 ends up last.
    if (std::find(sizes.begin(), sizes.end(), own) == sizes.end()) sizes.push_back(own);
    std::sort(sizes.begin(), sizes.end(), [](const WindowSize& a, const WindowSize& b) {
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
    return sizes;
}

bool DisplaySettings::apply(const DisplayMode& wanted) {
    // Copied before the attempt, because a failing tryMode may already have changed part of the
    // mode.
    const DisplayMode before = mode();
    std::string why;
    if (tryMode(wanted, why)) return true;
    // The restore gets its own string, so the log still gives the reason the wanted mode failed.
    std::string ignored;
    tryMode(before, ignored);
    log::warning("Display: " + describe(wanted) + " could not be applied (" + why + "); " + describe(before) +
                 " stays");
    return false;
}

bool DisplaySettings::tryMode(const DisplayMode& wanted, std::string& why) {
    const auto fits = [](int side) { return side >= kMinSide && side <= kMaxSide; };
    if (!fits(wanted.size.width) || !fits(wanted.size.height)) {
        why = "a window side must be " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels";
        return false;
    }
    mode_ = wanted;
    return true;
}

}  // namespace dl
