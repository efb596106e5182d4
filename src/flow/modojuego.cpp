/*
 * Stores the play mode as a number that ModeButtons reads back each frame.
 */
#include "flow/modojuego.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void modojuego::Offline() { profile::keys::modo.set(world().profile(), 0); }
void modojuego::Online() { profile::keys::modo.set(world().profile(), 1); }

}  // namespace dl
