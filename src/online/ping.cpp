#include "online/ping.h"

#include <string>

#include "platform/engine/World.h"

namespace dl {

void ping::frameTick() {
    timi -= world().time().deltaTime;
    if (timi < 0) {
        pingval = world().random().range(50, 81);
        timi = 5;
    }
    if (!pingtext) return missing_.report(*this, "pingtext");
    pingtext->color = pingval <= 60 ? color1 : color2;
    // The text changes only with the value: steady frames make no new string.
    if (shown_ == pingval) return;
    shown_ = pingval;
    pingtext->text = std::to_string(pingval);
}

}  // namespace dl
