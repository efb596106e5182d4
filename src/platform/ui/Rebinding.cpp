/*
 * Gives a control a new first key or pad button, passing its old one to whichever control had the
 * new one, and turns the differences from a default table into text and back. Both rebind
 * functions share one template, told by a member pointer which list of a ControlBinding to edit.
 * changesText writes entries of the form id=keys|buttons, parted by ';', and withChanges reads the
 * same form onto a copy of the defaults. Both match controls by id, so the text does not depend on
 * their order in the table.
 */
#include "platform/ui/Rebinding.h"

#include <algorithm>
#include <optional>

namespace dl::ui {

namespace {

template <class T>
void rebind(std::vector<ControlBinding>& controls, std::size_t control, T code, std::vector<T> ControlBinding::*list) {
    if (control >= controls.size()) return;
    std::vector<T>& mine = controls[control].*list;
    // A code the control holds already trades places with the first one: {A,B,C} asked for C
    // becomes {C,B,A}, and no other control is touched.
    if (auto at = std::find(mine.begin(), mine.end(), code); at != mine.end()) {
        std::iter_swap(mine.begin(), at);
        return;
    }
    const bool hadOne = !mine.empty();
    // With an empty list `old` is a mere filler; hadOne keeps it from being handed to another
    // control.
    const T old = hadOne ? mine.front() : code;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (i == control) continue;
        std::vector<T>& other = controls[i].*list;
        const auto at = std::find(other.begin(), other.end(), code);
        if (at == other.end()) continue;
        // With {W} here and {S,Up} there, asking for S gives {S} and {W,Up}. If the other list has
        // W already, S is erased instead, so that W does not stand there twice.
        if (hadOne && std::find(other.begin(), other.end(), old) == other.end()) *at = old;
        else other.erase(at);
    }
    if (mine.empty()) mine.push_back(code);
    else mine.front() = code;
}

template <class T>
void join(std::string& out, const std::vector<T>& codes, const char* (*name)(T)) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i) out += ',';
        out += name(codes[i]);
    }
}

// Names separated by ','; false, with the name, at the first one `named` does not know.
template <class T>
bool split(std::string_view text, std::optional<T> (*named)(std::string_view), std::vector<T>& out, std::string& bad) {
    out.clear();
    // Without this, an empty list would be looked up as one empty name.
    if (text.empty()) return true;
    while (true) {
        const auto comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        const std::optional<T> code = named(name);
        if (!code) {
            bad = std::string(name);
            return false;
        }
        out.push_back(*code);
        if (comma == std::string_view::npos) return true;
        text = text.substr(comma + 1);
    }
}

}  // namespace

void rebindKey(Bindings& bindings, std::size_t control, Key key) {
    rebind(bindings.controls, control, key, &ControlBinding::keys);
}

void rebindPadButton(Bindings& bindings, std::size_t control, PadButton button) {
    rebind(bindings.controls, control, button, &ControlBinding::padButtons);
}

std::string changesText(const Bindings& defaults, const Bindings& current) {
    std::string out;
    for (const ControlBinding& c : current.controls) {
        const auto d = std::find_if(defaults.controls.begin(), defaults.controls.end(),
                                    [&](const ControlBinding& b) { return b.id == c.id; });
        // The lists are compared in order, so {W,T} against {T,W} counts as a change. A control
        // the defaults lack is written too; one with an empty id is skipped, because withChanges
        // could not match it.
        if (c.id.empty() || (d != defaults.controls.end() && d->keys == c.keys && d->padButtons == c.padButtons))
            continue;
        if (!out.empty()) out += ';';
        out += c.id + '=';
        join(out, c.keys, keyName);
        out += '|';
        join(out, c.padButtons, padButtonName);
    }
    return out;
}

Bindings withChanges(const Bindings& defaults, std::string_view text, std::vector<std::string>& problems) {
    Bindings out = defaults;
    while (!text.empty()) {
        const auto semicolon = text.find(';');
        const std::string_view entry = text.substr(0, semicolon);
        text = semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
        // Appended piecewise: GCC 12 sees a false overlap in a chain of + on string_views.
        const auto said = [&](std::string_view why, std::optional<std::string_view> name = std::nullopt) {
            std::string line = "\"";
            line += entry;
            line += "\": ";
            line += why;
            if (name) {
                line += " \"";
                line += *name;
                line += '"';
            }
            problems.push_back(std::move(line));
        };
        const auto eq = entry.find('='), bar = entry.find('|');
        if (eq == std::string_view::npos || bar == std::string_view::npos || bar < eq) {
            said("expected id=keys|buttons");
            continue;
        }
        const std::string_view id = entry.substr(0, eq);
        const auto c = std::find_if(out.controls.begin(), out.controls.end(),
                                    [&](const ControlBinding& b) { return !b.id.empty() && b.id == id; });
        if (c == out.controls.end()) {
            said("no control is called", id);
            continue;
        }
        std::vector<Key> keys;
        std::vector<PadButton> buttons;
        std::string bad;
        // In "throttle=T,W|RB" the '=' is at 8 and the '|' at 12, so this takes 3 characters from
        // 9: "T,W".
        if (!split(entry.substr(eq + 1, bar - eq - 1), keyNamed, keys, bad)) {
            said("no key is called", bad);
            continue;
        }
        if (!split(entry.substr(bar + 1), padButtonNamed, buttons, bad)) {
            said("no pad button is called", bad);
            continue;
        }
        // Stored only once both lists were read, so a bad button name cannot leave new keys beside
        // old buttons. An empty side is valid and clears that list.
        c->keys = std::move(keys);
        c->padButtons = std::move(buttons);
    }
    return out;
}

}  // namespace dl::ui
