#pragma once
// Desktop bindings: keys and game-controller buttons act as touches on the on-screen controls.
// Each control names the HUD nodes it presses; the first one active in the scene wins, so one key
// can mean "pause" in the ride and "resume" on the pause panel. This is the one table of those
// names: templates and scenes name their control nodes after it.
#include <string>
#include <vector>

namespace dl::ui {

enum class Control {
    Throttle, Brake, SteerLeft, SteerRight, Wheelie, Lift, StuntLift,
    Trick1, Trick2, Trick3, View, Retry, Pause, Help,
};

// Keys the platform translates its key codes into.
enum class Key {
    Up, Down, Left, Right, W, A, S, D, Space, Shift, Ctrl, Num1, Num2, Num3, C, R, Escape, H,
};

enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
};

enum class PadAxis { LeftX, LeftY, TriggerLeft, TriggerRight };

struct ControlInfo {
    Control control;
    const char* description;         // for the help overlay and the README
    std::vector<std::string> nodes;  // HUD node names, first active wins
};

struct KeyBinding {
    Key key;
    Control control;
};

struct PadBinding {
    PadButton button;
    Control control;
};

const std::vector<ControlInfo>& controls();
const ControlInfo& control(Control c);
const std::vector<KeyBinding>& keyBindings();
const std::vector<PadBinding>& padBindings();
const char* keyName(Key k);
const char* padButtonName(PadButton b);

// Help overlay lines: "Arrows / WASD  Throttle, brake and steer"…
std::vector<std::pair<std::string, std::string>> helpLines();

}  // namespace dl::ui
