/*
 * Turns key, pad-button and axis changes into presses on the widgets of the binding table, or into
 * steering of the on-screen joystick. Controls are known by their index in the table; buttonDown
 * and holdFromAxis lead to controlDown, which chooses between press and steerFromKeys, and
 * controlUp undoes either. What is held is kept apart for keys and buttons (heldControls_), axes
 * (padAxisHeld_) and joystick steering (steerHeld_). After sceneUnloaded, repressHeld applies the
 * held keys and buttons to the new scene once.
 */
#include "platform/ui/DeviceControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Joystick.h"

namespace dl {

void DeviceControls::setBindings(ui::Bindings bindings) {
    bindings_ = std::move(bindings);
    boundNodes_.clear();
    for (const auto& c : bindings_.controls) boundNodes_.insert(c.nodes.begin(), c.nodes.end());
    steerHeld_.clear();
    padAxisHeld_.clear();
    // No tree version is expected to equal this value, so the next nodesOf looks up the new
    // table's names even if the scene has not changed.
    nodesVersion_ = ~std::uint64_t(0);
}

// The flag picks the enum, since the same number means different things in each: 4 is Key::A or
// PadButton::Back.
ui::NavCommand DeviceControls::navCommand(bool key, int code) const {
    return key ? ui::navCommand(bindings_.navigation, ui::Key(code))
               : ui::navCommand(bindings_.navigation, ui::PadButton(code));
}

bool DeviceControls::bound(const ui::ControlBinding& c, bool key, int code) const {
    return key ? std::count(c.keys.begin(), c.keys.end(), ui::Key(code)) > 0
               : std::count(c.padButtons.begin(), c.padButtons.end(), ui::PadButton(code)) > 0;
}

// A button may belong to several controls, and each is tried. Those that acted are recorded under
// the pointer so that repressHeld can find them after a scene change; a help control is reported
// to the caller and never recorded.
DeviceControls::Pressed DeviceControls::buttonDown(int pointerId, bool key, int code) {
    Pressed p;
    for (int i = 0; i < int(bindings_.controls.size()); ++i) {
        const auto& c = bindings_.controls[i];
        if (!bound(c, key, code)) continue;
        if (c.togglesHelp) {
            p.help = true;
        } else if (controlDown(pointerId, i)) {
            p.acted = true;
            std::vector<int>& held = heldControls_[pointerId];
            if (std::find(held.begin(), held.end(), i) == held.end()) held.push_back(i);  // not on key repeat
        }
    }
    return p;
}

void DeviceControls::buttonUp(int pointerId, bool key, int code) {
    for (int i = 0; i < int(bindings_.controls.size()); ++i)
        if (bound(bindings_.controls[i], key, code)) controlUp(pointerId, i);
    // Forgetting the pointer keeps a button already let go from being pressed again in the next
    // scene.
    heldControls_.erase(pointerId);
}

// Runs once per unloaded scene. A control that finds nothing to press now is dropped from the
// record, so a node that turns up later is not pressed by an old hold.
void DeviceControls::repressHeld() {
    if (!repressHeld_) return;
    repressHeld_ = false;
    for (auto it = heldControls_.begin(); it != heldControls_.end();) {
        std::vector<int>& controls = it->second;
        const int pointer = it->first;
        const auto lost = [&](int c) { return !controlDown(pointer, c); };
        controls.erase(std::remove_if(controls.begin(), controls.end(), lost), controls.end());
        it = controls.empty() ? heldControls_.erase(it) : std::next(it);
    }
}

void DeviceControls::padAxis(ui::PadAxis axis, float v) {
    // Hysteresis keeps a stick resting near the threshold from chattering.
    if (axis == ui::PadAxis::LeftX) {
        // Readings within 0.15 of the centre count as centred: 0.1 steers 0, while 0.6 steers 0.6.
        padSteer_ = std::abs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        if (!stickNodeShown()) {
            // Centring always gets through, as a lifted finger would.
            Joystick* j = padSteer_ == 0 ? world_.findObjectOfType<Joystick>() : reachableJoystick();
            if (j && !j->held()) j->setValue({padSteer_, 0});
            return;
        }
        for (int i = 0; i < int(bindings_.controls.size()); ++i) {
            const int dir = bindings_.controls[i].stick;
            if (dir == 0) continue;
            // Multiplying by dir makes the control's own direction positive. For a control with
            // stick -1, a reading of -0.6 takes hold, -0.4 keeps it because 0.4 is above 0.3, and
            // -0.2 lets go.
            const float threshold = padAxisHeld_.count(i) ? 0.3f : 0.5f;
            holdFromAxis(i, v * float(dir) > threshold);
        }
    } else {
        // A trigger takes hold above 0.35 and lets go at 0.2 or below. A control without a trigger
        // never matches the axis.
        for (int i = 0; i < int(bindings_.controls.size()); ++i)
            if (bindings_.controls[i].trigger == axis) holdFromAxis(i, v > (padAxisHeld_.count(i) ? 0.2f : 0.35f));
    }
}

// heldControls_ is left alone here because repressHeld needs it. The axis holds are cleared, so
// the next reading past a threshold counts as a new hold.
void DeviceControls::sceneUnloaded() {
    repressHeld_ = !heldControls_.empty();
    steerHeld_.clear();
    keyJoystick_ = nullptr;
    padAxisHeld_.clear();
}

// A change of tree version rebuilds the lists of every control, not just the one asked for. The
// names keep their table order, which target relies on for priority.
const std::vector<Ref<Node>>& DeviceControls::nodesOf(int control) const {
    if (nodesVersion_ != world_.treeVersion()) {
        nodes_.resize(bindings_.controls.size());
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            nodes_[i].clear();
            for (const auto& name : bindings_.controls[i].nodes) nodes_[i].emplace_back(world_.find(name));
        }
        nodesVersion_ = world_.treeVersion();
    }
    return nodes_[std::size_t(control)];
}

Node* DeviceControls::target(int control) const {
    for (const Ref<Node>& ref : nodesOf(control)) {
        Node* n = ref.get();
        if (!n || !n->activeInHierarchy()) continue;
        if (auto* w = n->getComponent<Widget>(); w && ui_.reachable(*w)) return n;
    }
    return nullptr;
}

// Asks whether a steering button is active, not whether it is reachable: one covered by a modal
// panel still keeps the controls out of joystick mode.
bool DeviceControls::stickNodeShown() const {
    for (int i = 0; i < int(bindings_.controls.size()); ++i) {
        if (bindings_.controls[i].stick == 0) continue;
        for (const Ref<Node>& ref : nodesOf(i))
            if (Node* n = ref.get(); n && n->activeInHierarchy() && n->getComponent<Widget>()) return true;
    }
    return false;
}

Joystick* DeviceControls::reachableJoystick() const {
    Joystick* j = world_.findObjectOfType<Joystick>();
    return j && ui_.reachable(*j) ? j : nullptr;
}

// Acts on changes alone, so repeated readings press once. The control counts as held even if
// nothing could be pressed, and the axis must fall back before it tries again. A pointer per
// control lets several axis holds last side by side.
void DeviceControls::holdFromAxis(int control, bool on) {
    if (on == bool(padAxisHeld_.count(control))) return;
    if (on) {
        padAxisHeld_.insert(control);
        controlDown(ui::kAxisPointer + control, control);
    } else {
        padAxisHeld_.erase(control);
        controlUp(ui::kAxisPointer + control, control);
    }
}

bool DeviceControls::controlDown(int pointerId, int control) {
    const ui::ControlBinding& c = bindings_.controls[control];
    if (ui_.holds(pointerId)) return true;  // key repeat
    if (c.stick != 0 && !stickNodeShown()) {
        // Joystick mode: the steering buttons are hidden, the keys move the stick.
        Joystick* j = reachableJoystick();
        if (!j) return false;
        keyJoystick_ = j;
        steerHeld_.insert(control);
        steerFromKeys();
        return true;
    }
    return press(pointerId, control);
}

// Both kinds of hold are undone, since the steering buttons may have been shown or hidden between
// press and release.
void DeviceControls::controlUp(int pointerId, int control) {
    if (steerHeld_.erase(control)) steerFromKeys();
    ui_.release(pointerId);
}

void DeviceControls::steerFromKeys() {
    Joystick* j = keyJoystick_.get();
    if (!j || !j->isActiveAndEnabled()) {
        j = world_.findObjectOfType<Joystick>();
        keyJoystick_ = j;
    }
    if (!j || j->held()) return;  // a finger on the stick wins
    float x = 0;
    // Opposite directions cancel: -1 and 1 give 0. Two controls the same way add to 2 and are
    // clamped to 1, and an empty set centres the stick.
    for (int held : steerHeld_) x += float(bindings_.controls[held].stick);
    j->setValue({std::clamp(x, -1.0f, 1.0f), 0});
}

bool DeviceControls::press(int pointerId, int control) {
    Node* n = target(control);
    if (!n) return false;
    // target returns only nodes that have a widget, so the pointer can be used unchecked.
    ui_.pressWidget(pointerId, *n->getComponent<Widget>());
    return true;
}

}  // namespace dl
