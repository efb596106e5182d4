#include "online/UsernameDisplay.h"

#include "online/NetIdentity.h"
#include "platform/engine/Node.h"

namespace dl {

void UsernameDisplay::start() {
    if (!playerPV) playerPV = node().getComponentInParent<NetIdentity>();
    if (!playerPV || !text) return;
    if (playerPV->isMine()) text->node().setActive(false);
    const net::Player* owner = playerPV->ownerPlayer();
    text->text = owner ? owner->nickname : std::string();
}

}  // namespace dl
