/*
 * Keeps the display mode, its settings widgets and the profile in step. A choice in the widgets
 * goes to the display first and is stored only if it is accepted, after which the widgets are set
 * from the mode really in force. A per-World system stores fullscreen changes however they were
 * made, and the stored mode is applied over the current one.
 */
#include "flow/DisplayChoice.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

namespace {
namespace k = profile::keys;

void store(World& world, const DisplayMode& mode) {
    k::fullscreen.set(world.profile(), mode.fullscreen ? 1 : 0);
    k::winw.set(world.profile(), mode.size.width);
    k::winh.set(world.profile(), mode.size.height);
}
class FullscreenKeeper final : public WorldSystem {
public:
    void endFrame(World& world) override {
        const int now = DisplaySettings::of(world).mode().fullscreen ? 1 : 0;
        // Only a change between two frames is stored, so the mode found at the start does not
        // become a stored choice.
        if (seen_ >= 0 && now != seen_) k::fullscreen.set(world.profile(), now);
        seen_ = now;
    }

private:
    int seen_ = -1;  // the first frame only looks
};

}  // namespace

void keepFullscreenChanges(World& world) {
    // The registered service marks a World that already has its keeper, so repeated calls add no
    // second one.
    if (world.service<FullscreenKeeper>()) return;
    world.addSystem(world.ownService(std::make_unique<FullscreenKeeper>()));
}

void applyStoredDisplay(World& world) {
    ProfileStore& p = world.profile();
    if (!k::fullscreen.has(p) && !k::winw.has(p)) return;
    DisplaySettings& display = DisplaySettings::of(world);
    // Starts from the current mode, so whatever is not stored stays as it is. A width of 1280 with
    // a height of 0 leaves the size alone.
    DisplayMode mode = display.mode();
    if (k::fullscreen.has(p)) mode.fullscreen = k::fullscreen.get(p) != 0;
    if (k::winw.get(p) > 0 && k::winh.get(p) > 0) mode.size = {k::winw.get(p), k::winh.get(p)};
    display.apply(mode);
}

bool DisplayChoice::ready() {
    // Both checks run before the results are joined; joining the calls with && would leave a
    // second unset widget unreported.
    const bool toggle = missing_.check(static_cast<bool>(fullscreenToggle), *this, "fullscreenToggle is not set");
    const bool dropdown = missing_.check(static_cast<bool>(windowSizeDropdown), *this, "windowSizeDropdown is not set");
    return toggle && dropdown;
}

void DisplayChoice::awake() {
    if (!ready()) return;
    sizes_ = DisplaySettings::of(world()).windowSizes();
    windowSizeDropdown->options.clear();
    // Options follow the order of sizes_, because the dropdown's value is used as an index into
    // it.
    for (const WindowSize& s : sizes_)
        windowSizeDropdown->options.push_back(std::to_string(s.width) + " \u00d7 " + std::to_string(s.height));
    show(DisplaySettings::of(world()).mode());
}

void DisplayChoice::show(const DisplayMode& mode) {
    shown_ = mode;
    fullscreenToggle->isOn = mode.fullscreen;
    const auto at = std::find(sizes_.begin(), sizes_.end(), mode.size);
    // A size that is not in the list leaves the dropdown where it was.
    if (at != sizes_.end()) windowSizeDropdown->setValueWithoutNotify(int(at - sizes_.begin()));
}

void DisplayChoice::frameTick() {
    if (!fullscreenToggle || !windowSizeDropdown) return;
    const DisplayMode now = DisplaySettings::of(world()).mode();
    if (now.fullscreen != shown_.fullscreen) show(now);
}

void DisplayChoice::ChangeDisplay() {
    if (!ready() || sizes_.empty()) return;
    // With four sizes, -1 becomes 0 and 9 becomes 3. The empty list is turned away above, since it
    // would make the upper bound -1.
    const int index = std::clamp(windowSizeDropdown->value(), 0, int(sizes_.size()) - 1);
    const DisplayMode wanted{fullscreenToggle->isOn, sizes_[std::size_t(index)]};
    DisplaySettings& display = DisplaySettings::of(world());
    if (display.apply(wanted)) store(world(), wanted);
    show(display.mode());
}

}  // namespace dl
