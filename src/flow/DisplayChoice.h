#pragma once
// The settings' display choice: fullscreen or a window, and the window's size among the
// display's modes. A change applies at once and is stored ("fullscreen", "winw", "winh"); one
// the display refuses leaves the previous mode, which the widgets show again, and stores nothing
// (the log says why). Fullscreen toggled by its key (F11) shows here, and is stored wherever it
// happens (keepFullscreenChanges).
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DisplaySettings.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl {

class World;

class DisplayChoice : public Behaviour {
public:
    Ref<Toggle> fullscreenToggle;
    Ref<Dropdown> windowSizeDropdown;  // its options are made from the display's sizes

    // Lists the sizes and shows the mode the window has.
    void awake() override;
    // Shows a fullscreen change made by its key.
    void frameTick() override;
    // Bound to both widgets' changes.
    void ChangeDisplay();

    // The sizes the dropdown lists, in its order.
    const std::vector<WindowSize>& sizes() const { return sizes_; }

private:
    bool ready();
    void show(const DisplayMode& mode);
    std::vector<WindowSize> sizes_;
    DisplayMode shown_;
    MissingReference missing_;
};

// At start: the stored choice applied to the World's display, if the player made one.
void applyStoredDisplay(World& world);
// From now on, every frame that ends in another fullscreen state than the last (F11) stores it,
// so a start comes back as the player left. Once per World.
void keepFullscreenChanges(World& world);

}  // namespace dl
