#include "platform/ui/Bindings.h"

namespace dl::ui {

const char* keyName(Key k) {
    static const char* names[] = {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space",
                                  "Shift", "Ctrl", "1", "2", "3", "C", "R", "Esc", "H", "Enter", "T"};
    return names[int(k)];
}

const char* padButtonName(PadButton b) {
    static const char* names[] = {"A", "B", "X", "Y", "Back", "Start", "LB", "RB",
                                  "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
    return names[int(b)];
}

const char* padAxisName(PadAxis a) {
    static const char* names[] = {"Left stick", "Left stick", "LT", "RT"};
    return names[int(a)];
}

namespace {
template <class T>
NavCommand commandOf(T code, const std::vector<T>& up, const std::vector<T>& down, const std::vector<T>& left,
                     const std::vector<T>& right, const std::vector<T>& activate, const std::vector<T>& back) {
    const std::pair<const std::vector<T>*, NavCommand> table[] = {
        {&up, NavCommand::Up},     {&down, NavCommand::Down},         {&left, NavCommand::Left},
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

std::vector<std::pair<std::string, std::string>> helpLines(const Bindings& bindings) {
    auto append = [](std::string& to, const char* name) { to += (to.empty() ? "" : " / ") + std::string(name); };
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : bindings.controls) {
        std::string keys;
        for (Key k : c.keys) append(keys, keyName(k));
        std::string pad;
        for (PadButton b : c.padButtons) append(pad, padButtonName(b));
        if (c.trigger) append(pad, padAxisName(*c.trigger));
        if (c.stick) pad = padAxisName(PadAxis::LeftX);
        if (!pad.empty()) keys += "   (pad: " + pad + ")";
        out.emplace_back(keys, c.description);
    }
    // The menus' own keys, for moving between items, using one and closing a list.
    const Navigation& n = bindings.navigation;
    std::string keys, pad;
    for (const auto* list : {&n.upKeys, &n.downKeys, &n.leftKeys, &n.rightKeys, &n.activateKeys, &n.backKeys})
        for (Key k : *list) append(keys, keyName(k));
    for (const auto* list : {&n.upPad, &n.downPad, &n.leftPad, &n.rightPad, &n.activatePad, &n.backPad})
        for (PadButton b : *list) append(pad, padButtonName(b));
    if (!pad.empty()) keys += "   (pad: " + pad + ")";
    if (!keys.empty()) out.emplace_back(keys, "Menus: move, use, close");
    out.emplace_back("F11", "Fullscreen");
    out.emplace_back("Drag on the scene", "Look around");
    return out;
}

}  // namespace dl::ui
