/*
 * Translates SDL events into calls on the World's UiSystem, and reports back whether the UI took
 * each one. The mouse is pointer 0, and each finger borrows a pointer id from 1 up between its
 * down and its up. Keys and pad buttons go through lookup tables, and those without an entry are
 * left to others. Game controllers are held open in pads_, one reference each, and the UiSystem is
 * told the new count whenever pads are opened, added, removed or closed.
 */
#include "platform/ui/draw/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

namespace dl {

namespace {

// The ranges are mapped by offset, so SDLK_c becomes Key::A + 2; this holds only while ui::Key
// keeps those runs in order. Left and right modifiers share one key, as do the keypad and main
// digits.
std::optional<ui::Key> keyOf(SDL_Keycode k) {
    using ui::Key;
    // Letters, digits and F1 to F10 run in order in both tables.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    // SDL orders the keypad 1 to 9 and then 0, so this run starts at Num1 and keypad 0 is handled
    // in the switch.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key(int(Key::Num1) + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F10) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_KP_0: return Key::Num0;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT: return Key::Alt;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_F12: return Key::F12;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_LEFTBRACKET: return Key::LeftBracket;
        case SDLK_RIGHTBRACKET: return Key::RightBracket;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_QUOTE: return Key::Apostrophe;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_BACKQUOTE: return Key::Backquote;
        default: return std::nullopt;  // F11 among them: the window's
    }
}

// Buttons not listed, such as the guide button, give nullopt, and handle then reports the event as
// not the UI's.
std::optional<ui::PadButton> padButtonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return ui::PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ui::PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return ui::PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return ui::PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return ui::PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return ui::PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ui::PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ui::PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ui::PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ui::PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ui::PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ui::PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ui::PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ui::PadButton::RightStick;
        default: return std::nullopt;
    }
}

}  // namespace

SdlInput::SdlInput(World& world, SDL_Window* window) : world_(world), window_(window) {}

// Closing the pads also updates the World's UiSystem, so the World must outlive this object.
SdlInput::~SdlInput() { closePads(); }

void SdlInput::openPads() {
    // A second call does nothing, which keeps one SDL_QuitSubSystem to one init. If the init
    // fails, padsReady_ stays false and a later call tries again.
    if (padsReady_ || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    padsReady_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
    UiSystem::install(world_).setPadsConnected(int(pads_.size()));
}

void SdlInput::closePads() {
    // Pads are closed before the subsystem that owns them is quit. This does not depend on
    // padsReady_, because handle can open pads as well.
    for (auto* p : pads_) SDL_GameControllerClose(p);
    pads_.clear();
    if (UiSystem* sys = UiSystem::of(world_)) sys->setPadsConnected(0);
    if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsReady_ = false;
}

Vec2 SdlInput::fingerPoint(float nx, float ny) const {
    int w = 0, h = 0;
    // SDL gives finger positions as fractions of the window, so they are scaled to the window
    // units that mouse events use: (0.5, 0.25) in a 1280 by 720 window is (640, 180).
    SDL_GetWindowSize(window_, &w, &h);
    return {nx * float(w), ny * float(h)};
}

// Gives a new finger the lowest free id: with 1 and 2 in use and the first lifted, the next finger
// gets 1 again. Without create, an unknown finger gives -1.
int SdlInput::fingerPointer(std::int64_t f, bool create) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken;) {
        taken = false;
        // The map is ordered by finger, not by pointer id, so a raised id may equal one already
        // passed. The scan therefore repeats until a whole pass finds no match.
        for (auto& [k, v] : fingers_)
            if (v == id) {
                taken = true;
                ++id;
            }
    }
    fingers_[f] = id;
    return id;
}

bool SdlInput::handle(const SDL_Event& e) {
    UiSystem& sys = UiSystem::install(world_);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report touches as mouse events under this id; the finger cases handle
            // those, so taking them here would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            sys.pointerDown(0, Vec2{float(e.button.x), float(e.button.y)});
            return sys.hitTest(Vec2{float(e.button.x), float(e.button.y)}) != nullptr;
        case SDL_MOUSEMOTION:
            // Only drags with the left button held are passed on; plain hovering is not.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
            sys.pointerMove(0, Vec2{float(e.motion.x), float(e.motion.y)});
            return sys.captured(0) != nullptr;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            sys.pointerUp(0, Vec2{float(e.button.x), float(e.button.y)});
            return sys.captured(0) != nullptr;
        case SDL_FINGERDOWN: {
            const int id = fingerPointer(e.tfinger.fingerId, true);
            const Vec2 p = fingerPoint(e.tfinger.x, e.tfinger.y);
            sys.pointerDown(id, p);
            return sys.hitTest(p) != nullptr;
        }
        case SDL_FINGERMOTION: {
            const int id = fingerPointer(e.tfinger.fingerId, false);
            if (id < 0) return false;
            sys.pointerMove(id, fingerPoint(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const int id = fingerPointer(e.tfinger.fingerId, false);
            if (id < 0) return false;
            // Frees the id before the release is delivered; the local copy still names the
            // pointer.
            fingers_.erase(e.tfinger.fingerId);
            sys.pointerUp(id, fingerPoint(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_TEXTINPUT:
            if (!sys.focusedField()) return false;
            sys.textInput(e.text.text);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (sys.focusedField()) {
                // Typing into a field presses no controls.
                if (down && e.key.keysym.sym == SDLK_BACKSPACE) sys.backspace();
                if (down && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) sys.submitText();
                // Every key except F11 counts as taken while a field has focus, key-ups included.
                return e.key.keysym.sym != SDLK_F11;
            }
            // Key repeats are not sent again, but get the same answer as the first press, so a
            // held key does not leak to other listeners.
            if (down && e.key.repeat) return keyOf(e.key.keysym.sym).has_value();
            auto k = keyOf(e.key.keysym.sym);
            if (!k) return false;
            if (down) sys.keyDown(*k);
            else sys.keyUp(*k);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while on removal it is an instance id. Opening a pad
            // that is already open returns the same pointer with one more reference, which the
            // close below gives back.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // Pads plugged in before openPads are announced too: one entry, one reference each.
                if (std::find(pads_.begin(), pads_.end(), pad) == pads_.end()) pads_.push_back(pad);
                else SDL_GameControllerClose(pad);
            }
            sys.setPadsConnected(int(pads_.size()));
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The removed pad is found by instance id, since device indexes shift as pads come and
            // go. It is closed inside the predicate, just before its pointer leaves the list.
            std::erase_if(pads_, [&](SDL_GameController* p) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which) return false;
                SDL_GameControllerClose(p);
                return true;
            });
            sys.setPadsConnected(int(pads_.size()));
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto b = padButtonOf(e.cbutton.button);
            if (!b) return false;
            if (e.type == SDL_CONTROLLERBUTTONDOWN) sys.padButtonDown(*b);
            else sys.padButtonUp(*b);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is -32768 to 32767, so full left would come out slightly below -1
            // without the clamp.
            const float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            // Only the left stick's horizontal axis and the two triggers are used; other axes are
            // reported as not the UI's.
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: sys.padAxis(ui::PadAxis::LeftX, v); return true;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: sys.padAxis(ui::PadAxis::TriggerLeft, v); return true;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: sys.padAxis(ui::PadAxis::TriggerRight, v); return true;
                default: return false;
            }
        }
        default: return false;
    }
}

}  // namespace dl
