#include "platform/ui/Bindings.h"

namespace dl::ui {

const char* keyName(Key k) {
    static const char* names[] = {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space",
                                  "Shift", "Ctrl", "1", "2", "3", "C", "R", "Esc", "H"};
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
    out.emplace_back("F11", "Fullscreen");
    out.emplace_back("Drag on the scene", "Look around");
    return out;
}

}  // namespace dl::ui
