#include "online/UsernameDisplay.h"

#include "online/NetIdentity.h"
#include "platform/engine/Node.h"
#include "rider/Billboard.h"

namespace dl {

void UsernameDisplay::start() {
    if (!playerPV) playerPV = node().getComponentInParent<NetIdentity>();
    if (!playerPV || !text) return;
    if (playerPV->isMine()) text->node().setActive(false);
    // A label the template built without a Billboard still turns to the camera.
    if (!text->node().getComponent<Billboard>()) text->node().addComponent<Billboard>();
    const net::Player* owner = playerPV->ownerPlayer();
    text->text = owner ? owner->nickname : std::string();
}

}  // namespace dl
