#pragma once
// Raw input state the platform writes each frame and game code may read: named axes ("Mouse X",
// "Mouse Y" are the pointer's motion this frame) and the primary pointer.
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace dl {

class Input {
public:
    // 0 for an axis never set.
    float getAxisRaw(std::string_view name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }
    // A NaN or infinite reading is dropped: the axis keeps its last good value.
    void setAxis(const std::string& name, float value) {
        if (std::isfinite(value)) axes_[name] = value;
    }
    // Every axis back to 0; the names stay.
    void clearAxes() {
        for (auto& [k, v] : axes_) v = 0;
    }
    // The primary pointer (mouse or first finger), in screen pixels from the top left.
    Vec2 pointerPosition{0, 0};
    bool pointerHeld = false;  // held down this frame
    bool pointerDown = false;  // went down this frame
    bool pointerUp = false;    // went up this frame
    int touchCount = 0;

private:
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace dl
