#include "platform/ui/draw/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

namespace dl {

namespace {

std::optional<ui::Key> keyOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_UP: return ui::Key::Up;
    case SDLK_DOWN: return ui::Key::Down;
    case SDLK_LEFT: return ui::Key::Left;
    case SDLK_RIGHT: return ui::Key::Right;
    case SDLK_w: return ui::Key::W;
    case SDLK_a: return ui::Key::A;
    case SDLK_s: return ui::Key::S;
    case SDLK_d: return ui::Key::D;
    case SDLK_SPACE: return ui::Key::Space;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return ui::Key::Shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return ui::Key::Ctrl;
    case SDLK_1: case SDLK_KP_1: return ui::Key::Num1;
    case SDLK_2: case SDLK_KP_2: return ui::Key::Num2;
    case SDLK_3: case SDLK_KP_3: return ui::Key::Num3;
    case SDLK_c: return ui::Key::C;
    case SDLK_r: return ui::Key::R;
    case SDLK_ESCAPE: return ui::Key::Escape;
    case SDLK_h: return ui::Key::H;
    case SDLK_t: return ui::Key::T;
    case SDLK_RETURN: case SDLK_KP_ENTER: return ui::Key::Enter;
    default: return std::nullopt;
    }
}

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
    default: return std::nullopt;
    }
}

}  // namespace

SdlInput::SdlInput(World& world, SDL_Window* window) : world_(world), window_(window) {}

SdlInput::~SdlInput() { closePads(); }

void SdlInput::openPads() {
    if (padsReady_ || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    padsReady_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
}

void SdlInput::closePads() {
    for (auto* p : pads_) SDL_GameControllerClose(p);
    pads_.clear();
    if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsReady_ = false;
}

Vec2 SdlInput::fingerPoint(float nx, float ny) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {nx * float(w), ny * float(h)};
}

int SdlInput::fingerPointer(std::int64_t f, bool create) {
    auto it = fingers_.find(f);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken; ) {
        taken = false;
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
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        sys.pointerDown(0, Vec2{float(e.button.x), float(e.button.y)});
        return sys.hitTest(Vec2{float(e.button.x), float(e.button.y)}) != nullptr;
    case SDL_MOUSEMOTION:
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
            return e.key.keysym.sym != SDLK_F11;
        }
        if (down && e.key.repeat) return keyOf(e.key.keysym.sym).has_value();
        auto k = keyOf(e.key.keysym.sym);
        if (!k) return false;
        if (down) sys.keyDown(*k);
        else sys.keyUp(*k);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(pads_, [&](SDL_GameController* p) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which) return false;
            SDL_GameControllerClose(p);
            return true;
        });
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
        const float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: sys.padAxis(ui::PadAxis::LeftX, v); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: sys.padAxis(ui::PadAxis::TriggerLeft, v); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: sys.padAxis(ui::PadAxis::TriggerRight, v); return true;
        default: return false;
        }
    }
    default:
        return false;
    }
}

}  // namespace dl
