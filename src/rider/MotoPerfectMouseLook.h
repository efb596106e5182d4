#pragma once
// Free look: turns its object from the raw pointer-motion axes, which on a phone carry a
// dragging touch.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class MotoPerfectMouseLook : public Behaviour {
public:
    Vec2 clampInDegrees{360, 180};
    Vec2 sensitivity{2, 2};
    Vec2 smoothing{3, 3};
    Vec2 targetDirection{0, 0};  // x pitch, y yaw
    bool movement = false;
    bool autoRotate = false;

    void awake() override;
    void lateFrameTick() override;

    Vec2 mouseAbsolute() const { return _mouseAbsolute; }

private:
    void rebase();
    Vec2 _mouseAbsolute{0, 0};
    Vec2 _smoothMouse{0, 0};
};

}  // namespace dl
