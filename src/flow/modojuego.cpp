#include "flow/modojuego.h"

#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"

namespace dl {

void modojuego::Offline() { world().profile().setInt("modo", 0); }
void modojuego::Online() { world().profile().setInt("modo", 1); }

}  // namespace dl
