/*
 * Rebinds controls from the settings and restores stored bindings. Choosing a cell starts a wait
 * in the UI system; the button that arrives is put into a copy of the table, which is stored as
 * its changes from the default table and then put in use. The cells are drawn from the wait state
 * and the table in use, whose version number shows when it was changed elsewhere.
 */
#include "flow/ControlsPage.h"

#include <memory>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Rebinding.h"
#include "platform/ui/UiSystem.h"
#include "profile/ProfileKeys.h"

namespace dl {

UiSystem* ControlsPage::ui() { return UiSystem::of(world()); }

void ControlsPage::onDisable() { stopWaiting(); }

void ControlsPage::frameTick() {
    if (UiSystem* sys = ui(); sys && sys->bindingsVersion() != shownVersion_) relabel();
}

void ControlsPage::take(int control, bool pad) {
    UiSystem* sys = ui();
    if (!sys || control < 0 || control >= int(sys->bindings().controls.size())) return;
    // Must be worked out before stopWaiting() clears waiting_. Choosing key cell 3 twice only
    // cancels, while key cell 3 and then pad cell 3 moves the wait to the pad.
    const bool again = waiting_ == control && waitingPad_ == pad;
    stopWaiting();
    if (!again) {
        waiting_ = control;
        waitingPad_ = pad;
        // The button may arrive after the page is gone, so the callback holds a Ref and tests it.
        sys->takeNextButton([page = Ref<ControlsPage>(this)](std::optional<ui::Key> k, std::optional<ui::PadButton> b) {
            if (page) page->taken(k, b);
        });
    }
    relabel();
}

void ControlsPage::taken(std::optional<ui::Key> key, std::optional<ui::PadButton> button) {
    UiSystem* sys = ui();
    const int control = waiting_;
    const bool pad = waitingPad_;
    // Cleared before the early returns, so the wait is over whichever way this ends.
    waiting_ = -1;
    if (!sys || control < 0) return;
    ui::Bindings changed = sys->bindings();
    if (!pad && key) ui::rebindKey(changed, std::size_t(control), *key);
    else if (pad && button) ui::rebindPadButton(changed, std::size_t(control), *button);
    else return relabel();  // the other device's button: nothing changes
    // Has to come before the next statement, which moves `changed` away.
    profile::keys::binds.set(world().profile(), ui::changesText(sys->defaultBindings(), changed));
    sys->changeBindings(std::move(changed));
    relabel();
}

void ControlsPage::ResetBindings() {
    stopWaiting();
    UiSystem* sys = ui();
    if (!sys) return;
    profile::keys::binds.set(world().profile(), "");
    sys->changeBindings(sys->defaultBindings());
    relabel();
}

void ControlsPage::stopWaiting() {
    // A page that is not waiting leaves the UI system alone, so hiding it cannot end a wait
    // started elsewhere.
    if (waiting_ < 0) return;
    waiting_ = -1;
    if (UiSystem* sys = ui()) sys->stopTakingButtons();
}

void ControlsPage::relabel() {
    UiSystem* sys = ui();
    if (!sys) return;
    // Recorded here so that frameTick() does not relabel again until the version next changes.
    shownVersion_ = sys->bindingsVersion();
    const auto& controls = sys->bindings().controls;
    const auto show = [](Button& cell, bool waits, const char* prompt, const std::string& reach) {
        cell.label = waits ? prompt : reach.empty() ? "-" : reach;
        cell.normalColor = waits ? waitingColor : idleColor;
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const bool waits = waiting_ == int(i);
        // A cell list may be shorter than the table or hold unset entries; those controls are
        // skipped.
        if (i < keyCells.size() && keyCells[i])
            show(*keyCells[i], waits && !waitingPad_, "PRESS A KEY", ui::keysText(controls[i]));
        if (i < padCells.size() && padCells[i])
            show(*padCells[i], waits && waitingPad_, "PRESS A BUTTON", ui::padText(controls[i]));
    }
}

std::function<void(World&)> storedBindingsHook() {
    // The text applied last, and the table it made: a load that finds both as they were has
    // nothing to do or to say again.
    struct Applied {
        std::optional<std::string> text;
        std::uint64_t version = 0;
    };
    // Shared, because a std::function can be copied and the copies must use one record.
    auto applied = std::make_shared<Applied>();
    return [applied](World& world) {
        UiSystem* sys = UiSystem::of(world);
        if (!sys) return;
        std::string text = profile::keys::binds.get(world.profile());
        if (applied->text == text && applied->version == sys->bindingsVersion()) return;
        std::vector<std::string> problems;
        ui::Bindings table = ui::withChanges(sys->defaultBindings(), text, problems);
        // With the same text and only another version, these problems were logged before.
        if (applied->text != text)
            for (const std::string& p : problems)
                log::warning("profile: \"binds\": " + p + "; that control keeps the game's own keys");
        sys->changeBindings(std::move(table));
        applied->text = std::move(text);
        // Read after the change, so it is the version of the table just applied.
        applied->version = sys->bindingsVersion();
    };
}

}  // namespace dl
