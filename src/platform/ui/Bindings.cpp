/*
 * Translates between key or pad-button codes and the names shown for them, finds the menu command
 * a code gives, and builds the help overlay's text. The name tables are indexed by enum value and
 * searched the other way by name, so a name taken from a code reads back as that code. Nothing
 * here keeps state: the functions work from the binding table they are given, and helpLines builds
 * on keysText and padText.
 */
#include "platform/ui/Bindings.h"

#include <array>

namespace dl::ui {

namespace {

// Entry i names Key(i), so the order must follow the enum; F12 comes straight after F10 because
// Key has no F11. A name left out would end the table in a null pointer, which named cannot
// compare.
constexpr std::array<const char*, kKeyCount> kKeyNames{
    "Up",
    "Down",
    "Left",
    "Right",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "Space",
    "Enter",
    "Esc",
    "Tab",
    "Backspace",
    "Shift",
    "Ctrl",
    "Alt",
    "Insert",
    "Delete",
    "Home",
    "End",
    "Page up",
    "Page down",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F12",
    "Minus",
    "Equals",
    "Left bracket",
    "Right bracket",
    "Backslash",
    "Semicolon",
    "Quote",
    "Comma",
    "Period",
    "Slash",
    "Backquote",
};

// In PadButton order. "A", "B", "X" and "Y" are key names too, so a name must be looked up in the
// table of its own device.
constexpr std::array<const char*, kPadButtonCount> kPadButtonNames{
    "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right", "LS", "RS",
};

// The match is exact and the index found becomes the code: "Space" is entry 40 and gives
// Key::Space, while "space" gives nothing.
template <class T, std::size_t N>
std::optional<T> named(const std::array<const char*, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return T(i);
    return std::nullopt;
}

void append(std::string& to, const char* name) { to += (to.empty() ? "" : " / ") + std::string(name); }

}  // namespace

// The code indexes the table unchecked, so it must be one of the enum's values.
const char* keyName(Key k) { return kKeyNames[std::size_t(k)]; }
const char* padButtonName(PadButton b) { return kPadButtonNames[std::size_t(b)]; }

const char* padAxisName(PadAxis a) {
    static const char* names[] = {"Left stick", "Left stick", "LT", "RT"};
    return names[int(a)];
}

std::optional<Key> keyNamed(std::string_view name) { return named<Key>(kKeyNames, name); }
std::optional<PadButton> padButtonNamed(std::string_view name) { return named<PadButton>(kPadButtonNames, name); }

namespace {
// The lists are tried in the table's order, so a code found in two of them gives the earlier
// command: one listed for both up and back means Up.
template <class T>
NavCommand commandOf(T code, const std::vector<T>& up, const std::vector<T>& down, const std::vector<T>& left,
                     const std::vector<T>& right, const std::vector<T>& activate, const std::vector<T>& back) {
    const std::pair<const std::vector<T>*, NavCommand> table[] = {
        {&up, NavCommand::Up},       {&down, NavCommand::Down},         {&left, NavCommand::Left},
        {&right, NavCommand::Right}, {&activate, NavCommand::Activate}, {&back, NavCommand::Back}};
    for (const auto& [codes, command] : table)
        for (T c : *codes)
            if (c == code) return command;
    return NavCommand::None;
}
}  // namespace

NavCommand navCommand(const Navigation& n, Key k) {
    return commandOf(k, n.upKeys, n.downKeys, n.leftKeys, n.rightKeys, n.activateKeys, n.backKeys);
}

NavCommand navCommand(const Navigation& n, PadButton b) {
    return commandOf(b, n.upPad, n.downPad, n.leftPad, n.rightPad, n.activatePad, n.backPad);
}

std::string keysText(const ControlBinding& c) {
    std::string keys;
    for (Key k : c.keys) append(keys, keyName(k));
    return keys;
}

std::string padText(const ControlBinding& c) {
    std::string pad;
    for (PadButton b : c.padButtons) append(pad, padButtonName(b));
    if (c.trigger) append(pad, padAxisName(*c.trigger));
    // Either direction of the stick reads the same, so the LeftX name serves for -1 and 1.
    if (c.stick) append(pad, padAxisName(PadAxis::LeftX));
    return pad;
}

std::vector<std::pair<std::string, std::string>> helpLines(const Bindings& bindings, bool pad) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : bindings.controls) {
        std::string reach = pad ? padText(c) : keysText(c);
        // A control this device cannot reach keeps its line, marked "(none)".
        out.emplace_back(reach.empty() ? "(none)" : reach, c.description);
    }
    // The menus' own keys or buttons, for moving between items, using one and closing a list.
    const Navigation& n = bindings.navigation;
    std::string menus;
    if (pad) {
        for (const auto* list : {&n.upPad, &n.downPad, &n.leftPad, &n.rightPad, &n.activatePad, &n.backPad})
            for (PadButton b : *list) append(menus, padButtonName(b));
    } else {
        // The default navigation gives "Up / Down / Left / Right / Enter / Space / Esc".
        for (const auto* list : {&n.upKeys, &n.downKeys, &n.leftKeys, &n.rightKeys, &n.activateKeys, &n.backKeys})
            for (Key k : *list) append(menus, keyName(k));
    }
    if (!menus.empty()) out.emplace_back(menus, "Menus: move, use, close");
    if (!pad) out.emplace_back("F11", "Fullscreen");
    out.emplace_back("Drag on the scene", "Look around");
    return out;
}

// Names just the first key or button of the first help control the device can reach; a help
// control without one is passed over, and with none left the footer is empty.
std::string helpFooter(const Bindings& bindings, bool pad) {
    for (const auto& c : bindings.controls) {
        if (!c.togglesHelp) continue;
        if (pad && !c.padButtons.empty()) return std::string(padButtonName(c.padButtons.front())) + " closes this help";
        if (!pad && !c.keys.empty()) return std::string(keyName(c.keys.front())) + " closes this help";
    }
    return "";
}

}  // namespace dl::ui
