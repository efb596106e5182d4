#include "platform/ui/Bindings.h"

#include <algorithm>

namespace dl::ui {

const std::vector<ControlInfo>& controls() {
    // Node names: the drive and steering buttons carry MotoController's field names; the move
    // buttons go/st/uop its entry points; the rest are the ride scene's own buttons.
    static const std::vector<ControlInfo> table = {
        {Control::Throttle, "Throttle", {"forward", "throttle"}},
        {Control::Brake, "Brake", {"backward", "brake"}},
        {Control::SteerLeft, "Steer left", {"left"}},
        {Control::SteerRight, "Steer right", {"right"}},
        {Control::Wheelie, "Wheelie", {"uop", "up"}},
        {Control::Lift, "Lift", {"go"}},
        {Control::StuntLift, "Stunt lift", {"st"}},
        {Control::Trick1, "Trick 1", {"trick1", "trickA", "A"}},
        {Control::Trick2, "Trick 2", {"trick2", "trickB", "B"}},
        {Control::Trick3, "Trick 3", {"trick3", "trickC", "C"}},
        {Control::View, "Change view", {"view", "camera"}},
        {Control::Retry, "Retry after a crash", {"retry"}},
        // The pause panel's Resume is only active while the panel shows: Esc toggles.
        {Control::Pause, "Pause / resume", {"resume", "pause"}},
        {Control::Help, "Show or hide this help", {}},
    };
    return table;
}

const ControlInfo& control(Control c) {
    const auto& t = controls();
    return *std::find_if(t.begin(), t.end(), [c](const ControlInfo& i) { return i.control == c; });
}

const std::vector<KeyBinding>& keyBindings() {
    static const std::vector<KeyBinding> table = {
        {Key::Up, Control::Throttle},     {Key::W, Control::Throttle},
        {Key::Down, Control::Brake},      {Key::S, Control::Brake},
        {Key::Left, Control::SteerLeft},  {Key::A, Control::SteerLeft},
        {Key::Right, Control::SteerRight}, {Key::D, Control::SteerRight},
        {Key::Space, Control::Wheelie},   {Key::Shift, Control::Lift},
        {Key::Ctrl, Control::StuntLift},  {Key::Num1, Control::Trick1},
        {Key::Num2, Control::Trick2},     {Key::Num3, Control::Trick3},
        {Key::C, Control::View},          {Key::R, Control::Retry},
        {Key::Escape, Control::Pause},    {Key::H, Control::Help},
    };
    return table;
}

const std::vector<PadBinding>& padBindings() {
    // Sticks and triggers (steer, throttle, brake) are handled as axes.
    static const std::vector<PadBinding> table = {
        {PadButton::A, Control::Wheelie},        {PadButton::B, Control::Lift},
        {PadButton::X, Control::StuntLift},      {PadButton::Y, Control::View},
        {PadButton::DpadLeft, Control::Trick1},  {PadButton::DpadUp, Control::Trick2},
        {PadButton::DpadRight, Control::Trick3}, {PadButton::Back, Control::Retry},
        {PadButton::Start, Control::Pause},      {PadButton::RightShoulder, Control::Throttle},
        {PadButton::LeftShoulder, Control::Brake}, {PadButton::DpadDown, Control::Help},
    };
    return table;
}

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

std::vector<std::pair<std::string, std::string>> helpLines() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : controls()) {
        std::string keys;
        for (const auto& b : keyBindings())
            if (b.control == c.control) keys += (keys.empty() ? "" : " / ") + std::string(keyName(b.key));
        std::string pad;
        for (const auto& b : padBindings())
            if (b.control == c.control) pad += (pad.empty() ? "" : " / ") + std::string(padButtonName(b.button));
        if (c.control == Control::Throttle) pad += (pad.empty() ? "" : " / ") + std::string("RT");
        if (c.control == Control::Brake) pad += (pad.empty() ? "" : " / ") + std::string("LT");
        if (c.control == Control::SteerLeft || c.control == Control::SteerRight) pad = "Left stick";
        if (!pad.empty()) keys += "   (pad: " + pad + ")";
        out.emplace_back(keys, c.description);
    }
    out.emplace_back("F11", "Fullscreen");
    out.emplace_back("Drag on the scene", "Look around");
    return out;
}

}  // namespace dl::ui
