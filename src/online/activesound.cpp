/*
 * Finds the identity once at activation, then checks ownership on each tick before switching the
 * sound on.
 */
#include "online/activesound.h"

#include "online/NetIdentity.h"
#include "platform/engine/Node.h"

namespace dl {

void activesound::awake() { view = node().getComponentInParent<NetIdentity>(); }

void activesound::frameTick() {
    if (view && view->isMine() && sou) sou->setActive(true);
}

}  // namespace dl
