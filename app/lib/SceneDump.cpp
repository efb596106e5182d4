/*
 * Writes the loaded scene as one JSON line by appending to a single string that is passed down
 * through the helpers. sceneLine opens the object and walks the roots; node writes one entry and
 * then recurses into its children; component adds the type, the enabled flag and whatever its kind
 * shows. The helpers place the commas and brackets themselves, so each relies on what its caller
 * has already written.
 */
#include "SceneDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Json.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl::app {

namespace {

// The class name without the engine's namespace: "MeshRenderer", "pppcam".
std::string typeName(const Behaviour& b) {
    // __cxa_demangle returns a malloc'd buffer, hence the free deleter. If it fails, the mangled
    // name is used. Only a leading "dl::" is cut: "dl::app::X" becomes "app::X".
    const char* mangled = typeid(b).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    if (name.rfind("dl::", 0) == 0) name.erase(0, 4);
    return name;
}

void boolean(std::string& o, bool b) { o += b ? "true" : "false"; }

void text(std::string& o, const std::string& s) {
    o += ",\"text\":";
    json::str(o, s);
}

// The component as a T when it is one of the node's Ts, else null.
template <class T>
T* as(const Node& n, const Behaviour& b) {
    // Matches by address among the node's own Ts. The comparison turns t into a Behaviour pointer,
    // so T must derive from Behaviour.
    for (T* t : n.getComponents<T>())
        if (t == &b) return t;
    return nullptr;
}

void widget(std::string& o, Widget& w) {
    // The casts are unchecked and trust kind() to agree with the real class. Each field starts
    // with a comma because component has already written "type" and "enabled".
    switch (w.kind()) {
        case Widget::Kind::Text: text(o, static_cast<Text&>(w).text); break;
        case Widget::Kind::InputField: text(o, static_cast<InputField&>(w).text); break;
        case Widget::Kind::Button: text(o, static_cast<Button&>(w).label); break;
        case Widget::Kind::Dropdown: {
            const auto& d = static_cast<Dropdown&>(w);
            o += ",\"options\":[";
            for (std::size_t i = 0; i < d.options.size(); ++i) {
                if (i) o += ',';
                json::str(o, d.options[i]);
            }
            o += "],\"value\":" + std::to_string(d.value());
            break;
        }
        case Widget::Kind::Slider:
            o += ",\"value\":";
            json::num(o, static_cast<Slider&>(w).value());
            break;
        case Widget::Kind::Toggle: {
            const auto& g = static_cast<Toggle&>(w);
            o += ",\"value\":";
            boolean(o, g.isOn);
            text(o, g.label);
            break;
        }
        // These kinds add no fields. They are listed instead of using a default, so a compiler can
        // warn when a new kind is not handled.
        case Widget::Kind::Image:
        case Widget::Kind::Joystick:
        case Widget::Kind::PrizeWheel: break;
    }
}

void component(std::string& o, const Node& n, Behaviour& b) {
    o += "{\"type\":";
    json::str(o, typeName(b));
    o += ",\"enabled\":";
    boolean(o, b.enabled());
    if (auto* r = as<MeshRenderer>(n, b)) {
        o += ",\"materials\":[";
        for (std::size_t i = 0; i < r->sharedMaterials.size(); ++i) {
            if (i) o += ',';
            const MaterialPtr& m = r->sharedMaterials[i];
            // An empty slot is written as null, not skipped, so positions in the array still match
            // the renderer's material slots.
            if (!m) {
                o += "null";
                continue;
            }
            o += "{\"name\":";
            json::str(o, m->name);
            o += ",\"color\":";
            json::vec(o, m->color());
            o += '}';
        }
        o += ']';
    } else if (auto* l = as<TextLabel>(n, b)) {
        text(o, l->text);
    } else if (auto* w = as<Widget>(n, b)) {
        widget(o, *w);
    }
    o += '}';
}

void node(std::string& o, Node& n, bool& first) {
    if (!first) o += ',';
    // `first` is one flag shared by reference across all roots and depths, because the nodes form
    // a single flat array. For root A with child B, then root C, only A goes without a comma.
    first = false;
    o += "{\"path\":";
    json::str(o, n.path());
    o += ",\"active\":";
    boolean(o, n.activeInHierarchy());
    o += ",\"components\":[";
    for (std::size_t i = 0; i < n.components().size(); ++i) {
        if (i) o += ',';
        component(o, n, *n.components()[i]);
    }
    o += "]}";
    // The entry is closed before the children are written, so they follow their parent as siblings
    // in the array; only "path" shows the nesting.
    for (const auto& child : n.children()) node(o, *child, first);
}

}  // namespace

std::string sceneLine(World& world) {
    std::string o = "{\"scene\":{\"name\":";
    json::str(o, world.sceneName());
    o += ",\"nodes\":[";
    bool first = true;
    for (const auto& root : world.roots()) node(o, *root, first);
    // Closes the array, the inner object and the outer one. A scene without roots gives an empty
    // "nodes" array, and the line break is left to the caller.
    o += "]}}";
    return o;
}

}  // namespace dl::app
