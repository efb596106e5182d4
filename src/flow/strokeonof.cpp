/*
 * Polls numstroke each frame tick, so a choice stored by strokelogic shows without a call between
 * the two.
 */
#include "flow/strokeonof.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void strokeonof::frameTick() {
    strokenum = profile::keys::numstroke.get(world().profile());
    if (strokenum != 0 && strokenum != 1) return;
    // Each object is tested on its own, so a scene may set just one.
    if (s4t) s4t->setActive(strokenum == 0);
    if (s2t) s2t->setActive(strokenum == 1);
}

}  // namespace dl
