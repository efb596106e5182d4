#include "content/common/ControlBindings.h"

namespace dl {

const ui::Bindings& gameBindings() {
    using ui::Key;
    using ui::PadAxis;
    using ui::PadButton;
    // Node names: the drive and steering buttons carry MotoController's field names; the move
    // buttons go/st/uop its entry points; the rest are the ride scene's own buttons.
    static const ui::Bindings table{{
        {"Throttle", {"forward", "throttle"}, {Key::Up, Key::W}, {PadButton::RightShoulder}, PadAxis::TriggerRight},
        {"Brake", {"backward", "brake"}, {Key::Down, Key::S}, {PadButton::LeftShoulder}, PadAxis::TriggerLeft},
        {"Steer left", {"left"}, {Key::Left, Key::A}, {}, {}, -1},
        {"Steer right", {"right"}, {Key::Right, Key::D}, {}, {}, 1},
        {"Wheelie", {"uop", "up"}, {Key::Space}, {PadButton::A}},
        {"Lift", {"go"}, {Key::Shift}, {PadButton::B}},
        {"Stunt lift", {"st"}, {Key::Ctrl}, {PadButton::X}},
        {"Trick 1", {"trick1", "trickA", "A"}, {Key::Num1}, {PadButton::DpadLeft}},
        {"Trick 2", {"trick2", "trickB", "B"}, {Key::Num2}, {PadButton::DpadUp}},
        {"Trick 3", {"trick3", "trickC", "C"}, {Key::Num3}, {PadButton::DpadRight}},
        {"Change view", {"view", "camera"}, {Key::C}, {PadButton::Y}},
        {"Retry after a crash", {"retry"}, {Key::R}, {PadButton::Back}},
        // The pause panel's while it shows, the ride's own button otherwise.
        {"Back to the track", {"totrack", "wayback"}, {Key::T}, {}},
        // The pause panel's Resume is only reachable while the panel shows: Esc toggles.
        {"Pause / resume", {"resume", "pause"}, {Key::Escape}, {PadButton::Start}},
        {"Show or hide this help", {}, {Key::H}, {PadButton::DpadDown}, {}, 0, true},
    }};
    return table;
}

}  // namespace dl
