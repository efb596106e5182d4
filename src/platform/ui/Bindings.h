#pragma once
// Desktop bindings: keys and game-controller buttons act as touches on the on-screen controls.
// The game hands the UI system its table of controls: which nodes each one presses and which
// keys, pad buttons, trigger or stick reach it. This file knows only the devices.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dl::ui {

// Keys the platform translates its key codes into. Their codes stay below 100: a key presses as
// pointer kKeyPointer + code (UiSystem.h). F11 is the window's own and never reaches the table.
enum class Key {
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Shift,
    Ctrl,
    Alt,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F12,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Semicolon,
    Apostrophe,
    Comma,
    Period,
    Slash,
    Backquote,
};
inline constexpr int kKeyCount = int(Key::Backquote) + 1;

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStick,
    RightStick,
};
inline constexpr int kPadButtonCount = int(PadButton::RightStick) + 1;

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
    std::string id{};          // how a stored change names the control; never changes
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
// The command a key or pad button gives in a navigation table; None when it gives none.
NavCommand navCommand(const Navigation& n, Key k);
NavCommand navCommand(const Navigation& n, PadButton b);

struct Bindings {
    std::vector<ControlBinding> controls{};
    Navigation navigation{};
};

// Names as the help overlay shows them ("Up", "Space", "T", "RB", "RT"); no name holds one of
// "=|,;", so a stored table can list them.
const char* keyName(Key k);
const char* padButtonName(PadButton b);
const char* padAxisName(PadAxis a);
// The key or button of a name keyName or padButtonName gives; nothing for any other text.
std::optional<Key> keyNamed(std::string_view name);
std::optional<PadButton> padButtonNamed(std::string_view name);

// What reaches a control, as the overlay and the settings show it: "Up / W"; "RB / RT",
// "Left stick". Empty when nothing does.
std::string keysText(const ControlBinding& c);
std::string padText(const ControlBinding& c);

// Help overlay lines, one per control ("Up / W", "Throttle"), then the menus' own keys and the
// window's, and the look drag. With `pad` (a game controller connected) the pad's buttons stand
// where the keys would.
std::vector<std::pair<std::string, std::string>> helpLines(const Bindings& bindings, bool pad = false);
// The overlay's last line: what closes it ("H closes this help").
std::string helpFooter(const Bindings& bindings, bool pad = false);

}  // namespace dl::ui
