#include "garage/oflinebikes.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void oflinebikes::awake() {
    const std::string kind = profile::keys::numbie.get(world().profile());
    const Template* t = templateFor(kind);
    // A caption the game does not know rides nothing, without a word.
    if (!t) return;
    if (!*t) {
        log::warning("vehicle kind \"" + kind + "\" has no template: nothing to ride");
        return;
    }
    world().instantiate(*t, vec3::zero, identityQuat());
}

}  // namespace dl
