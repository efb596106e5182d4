#include "Session.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "RideWatch.h"
#include "content/maps/Maps.h"
#include "content/online/OnlineVehicles.h"
#include "content/vehicle/VehicleCatalogue.h"
#include "flow/seloflinemap.h"
#include "garage/oflinebikes.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/store/SqliteProfileStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"
#include "profile/ProfileKeys.h"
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
    for (PointerHandler* h : node.getComponents<PointerHandler>())
        if (h != b) return false;
    return true;
}

// Whether a node is the one a name means: its own name, or a path ending in it ("rgbimgh/rslider"
// for the helmet's red slider, when the dirt bike's bears the same name).
bool answersTo(const Node& n, std::string_view name) {
    const Node* at = &n;
    while (true) {
        const auto slash = name.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
        if (!at || at->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        name = name.substr(0, slash);
        at = at->parent();
    }
}

// The first node a name means carrying a W; `found` tells whether any node answers to the name.
template <class W>
W* findWidget(World& world, const std::string& name, bool& found) {
    W* widget = nullptr;
    for (const auto& root : world.roots())
        root->visitMutable([&](Node& n) {
            if (widget) return false;
            if (answersTo(n, name)) {
                found = true;
                widget = n.getComponent<W>();
            }
            return true;
        });
    return widget;
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Picks, slides, flips or types into the widget of a scripted input, as a finger would. A hidden
// widget or one under an open panel is left alone; an unknown name, a widget of another kind or
// a value the widget cannot take is a mistake of the script, said in `error`.
bool useWidget(World& world, const ScriptedInput& in, std::string& error) {
    UiSystem& ui = UiSystem::install(world);
    const std::string where = " in scene '" + world.sceneName() + "'";
    bool nameFound = false;
    const auto missing = [&](const char* article, const char* kind) {
        error = nameFound ? "'" + in.button + "'" + where + " is not " + article + " " + kind
                          : "unknown " + std::string(kind) + " '" + in.button + "'" + where;
        return false;
    };
    switch (in.kind) {
        case ScriptedInput::Kind::Select: {
            auto* d = findWidget<Dropdown>(world, in.button, nameFound);
            if (!d) return missing("a", "dropdown");
            if (in.index >= int(d->options.size())) {
                error = "dropdown '" + in.button + "'" + where + " has no option " + std::to_string(in.index) +
                        " (it has " + std::to_string(d->options.size()) + ")";
                return false;
            }
            ui.select(*d, in.index);
            return true;
        }
        case ScriptedInput::Kind::Slide: {
            auto* sl = findWidget<Slider>(world, in.button, nameFound);
            if (!sl) return missing("a", "slider");
            if (in.value < std::min(sl->minValue, sl->maxValue) || in.value > std::max(sl->minValue, sl->maxValue)) {
                error = "slider '" + in.button + "'" + where + " takes " + number(sl->minValue) + " to " +
                        number(sl->maxValue) + ", not " + number(in.value);
                return false;
            }
            ui.slide(*sl, in.value);
            return true;
        }
        case ScriptedInput::Kind::Toggle: {
            auto* t = findWidget<Toggle>(world, in.button, nameFound);
            if (!t) return missing("a", "toggle");
            ui.toggle(*t);
            return true;
        }
        case ScriptedInput::Kind::Type: {
            auto* f = findWidget<InputField>(world, in.button, nameFound);
            if (!f) return missing("an", "input field");
            ui.type(*f, in.typed);
            return true;
        }
        default: return true;
    }
}

// Keys and pad buttons go down and up through the UI system, as the window's do: they press what
// the key and pad table says, move the focus, or go to a control being rebound.
void pressDevice(World& world, const ScriptedInput& in) {
    using Kind = ScriptedInput::Kind;
    UiSystem& ui = UiSystem::install(world);
    const auto key = ui::Key(in.code);
    const auto button = ui::PadButton(in.code);
    switch (in.kind) {
        case Kind::Key:
            ui.keyDown(key);
            ui.keyUp(key);
            break;
        case Kind::KeyDown: ui.keyDown(key); break;
        case Kind::KeyUp: ui.keyUp(key); break;
        case Kind::Pad:
            ui.padButtonDown(button);
            ui.padButtonUp(button);
            break;
        case Kind::PadDown: ui.padButtonDown(button); break;
        case Kind::PadUp: ui.padButtonUp(button); break;
        case Kind::Pads: ui.setPadsConnected(in.index); break;
        default: break;
    }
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
    // Before opening, so what the store says about a bad file is in the log too.
    log::setFile(logPathBeside(options.profile).string());
    return std::make_unique<SqliteProfileStore>(options.profile);
}

namespace {
// A ride whose stored choice builds nothing goes on empty; say which value it was, once a run.
struct UnmatchedChoices {
    bool vehicleSaid = false, mapSaid = false;
    void check(World& world) {
        if (!vehicleSaid && world.findObjectOfType<oflinebikes>() && !world.findObjectOfType<MotoController>()) {
            vehicleSaid = true;
            const std::string kind = profile::keys::numbie.get(world.profile());
            // A kind of the catalogue without a template has said so already, when it was chosen.
            if (!findVehicleKind(kind))
                log::warning("the ride has no vehicle: \"numbie\" = \"" + kind + "\" names no vehicle kind");
        }
        const int map = profile::keys::mapacode.get(world.profile());
        // 0 is no map chosen.
        if (!mapSaid && map != 0 && world.findObjectOfType<seloflinemap>() && !mapTemplate(map)) {
            mapSaid = true;
            log::warning("the ride has no map: none was built for \"mapacode\" = " + std::to_string(map));
        }
    }
};
}  // namespace

void applyOptions(World& world, const Options& options) {
    ProfileStore& p = world.profile();
    for (const auto& s : options.settings) {
        if (auto* i = std::get_if<int>(&s.value)) p.setInt(s.key, *i);
        else if (auto* f = std::get_if<float>(&s.value)) p.setFloat(s.key, *f);
        else p.setString(s.key, std::get<std::string>(s.value));
    }
    world.random().seed(options.seed);
    if (options.flatGround) world.addSceneHook([](World& w) { w.addRoot(buildFlatGround(w)); });
    if (options.copies > 0)
        world.addSceneHook([n = options.copies](World& w) {
            if (auto* rooms = w.service<net::RoomService>()) placeParkedCopies(w, *rooms, vec3::zero, n);
        });
    world.addSceneHook([said = std::make_shared<UnmatchedChoices>()](World& w) { said->check(w); });
}

InputScript::InputScript(std::vector<ScriptedInput> inputs) : inputs_(std::move(inputs)) {
    std::stable_sort(inputs_.begin(), inputs_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const auto& in : inputs_)
        if (!in.button.empty() && std::find(names_.begin(), names_.end(), in.button) == names_.end())
            names_.push_back(in.button);
    pressed_.assign(names_.size(), false);
    done_.assign(inputs_.size(), false);
}

InputScript::Resolved InputScript::find(World& world, const ScriptedInput& in) const {
    auto* mc = riddenVehicle(world);
    if (in.kind == ScriptedInput::Kind::Joystick)
        return {mc && mc->joi && mc->joi->joystickbase ? &mc->joi->joystickbase->node() : nullptr, 0};
    const std::string& name = in.button;
    const int id = 200 + static_cast<int>(finger(name));
    if (mc) {
        const std::pair<const char*, MobileButtonHandler*> fields[] = {{"forward", mc->forward},
                                                                       {"backward", mc->backward},
                                                                       {"left", mc->left},
                                                                       {"right", mc->right},
                                                                       {"up", mc->up}};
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

bool InputScript::apply(World& world, float dt, std::string& error) {
    const Time& time = world.time();
    const double halfFrame = 0.5 * std::min(dt, time.maximumDeltaTime) * time.timeScale;
    // T = now always acts, even while the clock stands still.
    const double due = time.time + std::max(halfFrame, 1e-9);
    const double unscaledDue = time.unscaledTime + std::max(0.5 * double(dt), 1e-9);
    for (std::size_t i = next_; i < inputs_.size(); ++i) {
        const ScriptedInput& in = inputs_[i];
        if (done_[i] || in.time >= (in.unscaled ? unscaledDue : due)) continue;
        done_[i] = true;
        while (next_ < inputs_.size() && done_[next_]) ++next_;
        char at[40];
        std::snprintf(at, sizeof at, in.unscaled ? "u%.4f" : "%.4f", in.unscaled ? time.unscaledTime : time.time);
        if (in.kind >= ScriptedInput::Kind::Key) {
            pressDevice(world, in);
            continue;
        }
        if (in.kind >= ScriptedInput::Kind::Select) {  // the widget uses, not the presses
            if (useWidget(world, in, error)) continue;
            error = "--input '" + in.text + "' at " + at + " s: " + error;
            return false;
        }
        // Found when it fires: a loaded scene or a reloaded ride (retry) has new buttons.
        const Resolved r = find(world, in);
        if (!r.node && in.kind == ScriptedInput::Kind::Release && pressed_[finger(in.button)]) continue;
        if (!r.node) {
            error = "--input '" + in.text + "' at " + at + " s: " +
                    (in.kind == ScriptedInput::Kind::Joystick ? std::string("no vehicle joystick")
                                                              : "unknown button '" + in.button + "'") +
                    " in scene '" + world.sceneName() + "'";
            return false;
        }
        PointerEvent e;
        e.pointerId = r.pointerId;
        switch (in.kind) {
            case ScriptedInput::Kind::Press:
                if (!reachable(world, *r.node)) break;
                pressed_[finger(in.button)] = true;
                ui::pointerDown(*r.node, e);
                if (actsOnClickOnly(*r.node)) ui::pointerUp(*r.node, e);
                break;
            case ScriptedInput::Kind::Release: ui::pointerUp(*r.node, e); break;
            case ScriptedInput::Kind::Joystick:
                if (in.value != 0 && !reachable(world, *r.node)) break;
                if (auto* j = r.node->getComponent<Joystick>()) j->setValue({in.value, j->vertical()});
                break;
            default: break;
        }
    }
    return true;
}

}  // namespace dl::app
