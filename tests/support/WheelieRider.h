#pragma once
// A rider holding a wheelie as a player does, throttle held: WHEELIE blipped while the nose, a
// quarter second ahead, would sit below 30 degrees up. Called before each frame.
#include "platform/engine/Node.h"
#include "platform/ui/widgets/Widget.h"
#include "vehicle/MotoController.h"

namespace dl::test {

struct WheelieRider {
    MotoController& mc;
    Node& uop;
    bool down = false;
    float last = pitchUp();

    explicit WheelieRider(MotoController& m) : mc(m), uop(*m.node().findDescendant("uop")) {}
    // Degrees nose up.
    float pitchUp() const {
        const float p = mc.transform().eulerAngles().x;
        return p > 180 ? 360 - p : -p;
    }
    void blip(float dt) {
        const float up = pitchUp();
        hold(up + (up - last) / dt * 0.25f < 30);
        last = up;
    }
    void hold(bool want) {
        if (want != down) (want ? ui::pointerDown : ui::pointerUp)(uop, {});
        down = want;
    }
};

}  // namespace dl::test
