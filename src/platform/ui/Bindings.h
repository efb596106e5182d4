#pragma once
// Desktop bindings: keys and game-controller buttons act as touches on the on-screen controls.
// The game hands the UI system its table of controls: which nodes each one presses and which
// keys, pad buttons, trigger or stick reach it. This file knows only the devices.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dl::ui {

// Keys the platform translates its key codes into.
enum class Key {
    Up, Down, Left, Right, W, A, S, D, Space, Shift, Ctrl, Num1, Num2, Num3, C, R, Escape, H, Enter, T,
};

enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
};

enum class PadAxis { LeftX, LeftY, TriggerLeft, TriggerRight };

struct ControlBinding {
    std::string description{};         // for the help overlay
    std::vector<std::string> nodes{};  // node names; the first one a touch could reach is pressed
    std::vector<Key> keys{};
    std::vector<PadButton> padButtons{};
    std::optional<PadAxis> trigger{};  // a trigger pulled past its threshold holds the control
    // -1 or 1: the left stick pushed that way holds the control; while none of its nodes is
    // shown (joystick mode) its keys and the stick move the on-screen joystick that way instead.
    int stick = 0;
    bool togglesHelp = false;  // shows or hides the help overlay rather than pressing a node
};

// Moving between widgets and using them without a pointer. A key or pad button acts here only
// when no control of the table presses anything with it at that moment (the ride's arrows drive;
// the menu's arrows move the focus), the help toggle aside.
struct Navigation {
    std::vector<Key> upKeys{Key::Up}, downKeys{Key::Down}, leftKeys{Key::Left}, rightKeys{Key::Right};
    std::vector<Key> activateKeys{Key::Enter, Key::Space}, backKeys{Key::Escape};
    std::vector<PadButton> upPad{PadButton::DpadUp}, downPad{PadButton::DpadDown};
    std::vector<PadButton> leftPad{PadButton::DpadLeft}, rightPad{PadButton::DpadRight};
    std::vector<PadButton> activatePad{PadButton::A}, backPad{PadButton::B};
};

enum class NavCommand { None, Up, Down, Left, Right, Activate, Back };
NavCommand navCommand(const Navigation& n, Key k);
NavCommand navCommand(const Navigation& n, PadButton b);

struct Bindings {
    std::vector<ControlBinding> controls{};
    Navigation navigation{};
};

const char* keyName(Key k);
const char* padButtonName(PadButton b);
const char* padAxisName(PadAxis a);

// Help overlay lines, one per control ("Up / W   (pad: RB / RT)", "Throttle"), then the
// window's own keys and the look drag.
std::vector<std::pair<std::string, std::string>> helpLines(const Bindings& bindings);

}  // namespace dl::ui
