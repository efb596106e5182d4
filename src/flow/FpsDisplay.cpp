#include "flow/FpsDisplay.h"

#include <algorithm>
#include <string>

#include "platform/engine/World.h"

namespace dl {

void FpsDisplay::frameTick() {
    const Time& t = world().time();
    if (t.unscaledTime <= _timer) return;
    if (!_fpsText) return missing_.report(*this, "_fpsText");
    // A frame of no length has no rate: wait for the next one.
    if (!(t.unscaledDeltaTime > 0)) return;
    // A frame of 1/60 s is 60 frames a second, though 1/60 as a float reads just under it.
    const double rate = 1.0 / static_cast<double>(t.unscaledDeltaTime) * (1 + 1e-6);
    _fpsText->text = std::to_string(static_cast<long long>(std::min(rate, 1e9))) + "FPS ";
    _timer = static_cast<float>(t.unscaledTime) + _hudRefreshRate;
}

}  // namespace dl
