/*
 * Reads the stored mode afresh every frame and recolours both buttons, so a change made elsewhere
 * needs no notification.
 */
#include "flow/ModeButtons.h"

#include "platform/engine/World.h"
#include "platform/ui/widgets/Button.h"
#include "profile/ProfileKeys.h"

namespace dl {

void ModeButtons::frameTick() {
    const int modo = profile::keys::modo.get(world().profile());
    if (offline) offline->normalColor = modo == 0 ? chosen : plain;
    if (online) online->normalColor = modo == 1 ? chosen : plain;
}

}  // namespace dl
