#include "Session.h"

#include <algorithm>

#include "content/Maps.h"
#include "platform/engine/Log.h"
#include "platform/store/SqliteProfileStore.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/logicajoy.h"

namespace dl::app {

namespace {
// A button that acts only on a click (menu, pause panel) has nothing to hold: a scripted press of
// it is a tap, as a finger's would be. Press buttons (throttle, tricks, view) stay held.
bool actsOnClickOnly(Node& node) {
    auto* b = node.getComponent<Button>();
    if (!b || b->onClick.empty() || !b->onPress.empty() || !b->onRelease.empty()) return false;
    for (auto& c : node.components())
        if (c.get() != b && dynamic_cast<PointerHandler*>(c.get())) return false;
    return true;
}

// A press goes where a finger could press at that moment: not on a hidden control, not under an
// open modal panel. Releases always get through, as a lifting finger's would.
bool reachable(World& world, Node& node) {
    auto* ui = UiSystem::of(world);
    auto* w = node.getComponent<Widget>();
    return !ui || !w || ui->reachable(*w);
}
}  // namespace

std::unique_ptr<ProfileStore> openProfile(const Options& options) {
    if (options.profile.empty()) return std::make_unique<MemoryProfileStore>();
    return std::make_unique<SqliteProfileStore>(options.profile);
}

void applyOptions(World& world, const Options& options) {
    ProfileStore& p = world.profile();
    for (const auto& s : options.settings) {
        if (auto* i = std::get_if<int>(&s.value)) p.setInt(s.key, *i);
        else if (auto* f = std::get_if<float>(&s.value)) p.setFloat(s.key, *f);
        else p.setString(s.key, std::get<std::string>(s.value));
    }
    if (options.flatGround) world.addSceneHook([](World& w) { w.addRoot(buildFlatGround(w)); });
}

InputScript::InputScript(std::vector<ScriptedInput> inputs) : inputs_(std::move(inputs)) {
    std::stable_sort(inputs_.begin(), inputs_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

InputScript::Resolved InputScript::find(World& world, const std::string& name) const {
    // Pointer ids per name, so several buttons can be held at once as with fingers.
    std::vector<std::string> names;
    for (const auto& in : inputs_)
        if (!in.button.empty() && std::find(names.begin(), names.end(), in.button) == names.end()) names.push_back(in.button);
    const int id = 200 + static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());

    if (auto* mc = world.findObjectOfType<MotoController>()) {
        const std::pair<const char*, MobileButtonHandler*> fields[] = {
            {"forward", mc->forward}, {"backward", mc->backward}, {"left", mc->left}, {"right", mc->right}, {"up", mc->up}};
        for (const auto& [field, handler] : fields)
            if (name == field && handler) return {&handler->node(), id};
        // The move buttons and any other control live under the vehicle, active or not.
        if (Node* n = mc->node().findDescendant(name); n && n->getComponent<Button>()) return {n, id};
    }
    // Scene buttons too, hidden ones included (the crash panel's retry shows only once crashed).
    for (const auto& root : world.roots())
        if (Node* n = root->findDescendant(name); n && n->getComponent<Button>()) return {n, id};
    return {};
}

bool InputScript::resolve(World& world, std::string& error) {
    targets_.clear();
    for (const auto& in : inputs_) {
        Resolved r;
        if (in.kind == ScriptedInput::Kind::Joystick) {
            auto* mc = world.findObjectOfType<MotoController>();
            if (!mc || !mc->joi || !mc->joi->joystickbase) {
                error = "--input '" + in.text + "': the scene has no vehicle joystick";
                return false;
            }
            r.node = &mc->joi->joystickbase->node();
        } else {
            r = find(world, in.button);
            if (!r.node) {
                error = "--input '" + in.text + "': unknown button '" + in.button + "'";
                return false;
            }
        }
        targets_.push_back(r);
    }
    return true;
}

void InputScript::apply(World& world, double now) {
    while (next_ < inputs_.size() && inputs_[next_].time <= now + 1e-9) {
        const ScriptedInput& in = inputs_[next_];
        // Found again when it fires: a reloaded ride (retry) has new buttons, the old are gone.
        Resolved r = in.kind == ScriptedInput::Kind::Joystick ? targets_[next_] : find(world, in.button);
        ++next_;
        if (in.kind == ScriptedInput::Kind::Joystick) {
            auto* mc = world.findObjectOfType<MotoController>();
            r.node = mc && mc->joi && mc->joi->joystickbase ? &mc->joi->joystickbase->node() : nullptr;
        }
        if (!r.node || r.node->destroyed()) continue;
        PointerEvent e;
        e.pointerId = r.pointerId;
        switch (in.kind) {
        case ScriptedInput::Kind::Press:
            if (!reachable(world, *r.node)) break;
            ui::pointerDown(*r.node, e);
            if (actsOnClickOnly(*r.node)) ui::pointerUp(*r.node, e);
            break;
        case ScriptedInput::Kind::Release: ui::pointerUp(*r.node, e); break;
        case ScriptedInput::Kind::Joystick:
            if (in.value != 0 && !reachable(world, *r.node)) break;
            if (auto* j = r.node->getComponent<Joystick>()) j->setValue({in.value, j->vertical()});
            break;
        }
    }
}

}  // namespace dl::app
