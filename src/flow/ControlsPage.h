#pragma once
// The settings' CONTROLS page: a key cell and a pad cell for every control of the binding table,
// each showing what reaches the control now. Choosing a cell waits for the next key (for a pad
// cell, the next pad button) and gives it to that control; the control that had it takes the
// control's old one in its place, so no key is ever left unbound. Choosing the waiting cell again,
// or any other device's button, stops waiting. RESET brings back the game's own table. Each change
// is stored in "binds" and is at once the table the keys, the pads and the help overlay use.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/widgets/Button.h"

namespace dl {

class UiSystem;
class World;

class ControlsPage : public Behaviour {
public:
    // One each per control of the table, in its order; a cell shows "PRESS A KEY" while it waits.
    std::vector<Ref<Button>> keyCells, padCells;
    static constexpr Vec4 waitingColor{0.95f, 0.55f, 0.1f, 0.92f}, idleColor{0.1f, 0.1f, 0.12f, 0.55f};

    void awake() override { relabel(); }
    void onDisable() override;  // a hidden page waits for nothing
    void frameTick() override;  // relabels the cells when the table changed
    // Bound to a control's key cell and pad cell.
    void TakeKey(int control) { take(control, false); }
    void TakePad(int control) { take(control, true); }
    void ResetBindings();

    // The control a cell waits for (-1: none) and whether it is a pad cell.
    int waitingControl() const { return waiting_; }
    bool waitingPad() const { return waitingPad_; }

private:
    void take(int control, bool pad);
    void taken(std::optional<ui::Key> key, std::optional<ui::PadButton> button);
    void stopWaiting();
    void relabel();
    UiSystem* ui();

    int waiting_ = -1;
    bool waitingPad_ = false;
    std::uint64_t shownVersion_ = ~std::uint64_t(0);
};

// A scene hook: the player's stored keys ("binds") over the game's table, as the UI system's table.
// A stored entry that cannot be read leaves its control as the game has it and is said once in the
// log; nothing is written back, so the stored text stays as it was until the next change.
std::function<void(World&)> storedBindingsHook();

}  // namespace dl
