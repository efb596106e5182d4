/*
 * Switches on the owner's parts once, at activation, so the identity must be bound before then for
 * isMine to hold.
 */
#include "online/activeobjects.h"

#include "online/NetIdentity.h"
#include "platform/engine/Node.h"

namespace dl {

void activeobjects::awake() {
    view = node().getComponent<NetIdentity>();
    if (!view || !view->isMine()) return;
    for (Node* part : {evsis.get(), canv.get(), cam.get(), spwpoint.get(), aa.get(), aad.get(), sounds.get()})
        if (part) part->setActive(true);
}

}  // namespace dl
