#include "content/common/ControlBindings.h"

namespace dl {

const ui::Bindings& gameBindings() {
    using ui::Key;
    using ui::PadAxis;
    using ui::PadButton;
    // Node names: the drive and steering buttons carry MotoController's field names; the move
    // buttons go/st/uop its entry points; the rest are the ride scene's own buttons. The last
    // word of a row is the id the profile stores a player's own keys under ("binds").
    static const ui::Bindings table{{
        {"Throttle",
         {"forward", "throttle"},
         {Key::Up, Key::W},
         {PadButton::RightShoulder},
         PadAxis::TriggerRight,
         0,
         false,
         "throttle"},
        {"Brake",
         {"backward", "brake"},
         {Key::Down, Key::S},
         {PadButton::LeftShoulder},
         PadAxis::TriggerLeft,
         0,
         false,
         "brake"},
        {"Steer left", {"left"}, {Key::Left, Key::A}, {}, {}, -1, false, "steerleft"},
        {"Steer right", {"right"}, {Key::Right, Key::D}, {}, {}, 1, false, "steerright"},
        {"Wheelie", {"uop", "up"}, {Key::Space}, {PadButton::A}, {}, 0, false, "wheelie"},
        {"Lift", {"go"}, {Key::Shift}, {PadButton::B}, {}, 0, false, "lift"},
        {"Stunt lift", {"st"}, {Key::Ctrl}, {PadButton::X}, {}, 0, false, "stuntlift"},
        {"Trick 1", {"trick1", "trickA", "A"}, {Key::Num1}, {PadButton::DpadLeft}, {}, 0, false, "trick1"},
        {"Trick 2", {"trick2", "trickB", "B"}, {Key::Num2}, {PadButton::DpadUp}, {}, 0, false, "trick2"},
        {"Trick 3", {"trick3", "trickC", "C"}, {Key::Num3}, {PadButton::DpadRight}, {}, 0, false, "trick3"},
        {"Change view", {"view", "camera"}, {Key::C}, {PadButton::Y}, {}, 0, false, "view"},
        {"Retry after a crash", {"retry"}, {Key::R}, {PadButton::Back}, {}, 0, false, "retry"},
        // The pause panel's while it shows, the ride's own button otherwise.
        {"Back to the track", {"totrack", "wayback"}, {Key::Backspace}, {}, {}, 0, false, "totrack"},
        // The pause panel's Resume is only reachable while the panel shows: Esc toggles.
        {"Pause / resume", {"resume", "pause"}, {Key::Escape}, {PadButton::Start}, {}, 0, false, "pause"},
        {"Show or hide this help", {}, {Key::H}, {PadButton::DpadDown}, {}, 0, true, "help"},
    }};
    return table;
}

}  // namespace dl
