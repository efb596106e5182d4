#include "rewards/desb.h"

#include "platform/engine/World.h"
#include "rewards/ShopOffers.h"

namespace dl {

void desb::physicsStep() {
    const ProfileStore& p = world().profile();
    // A button the layout left out hides nothing; the others still do.
    for (const ShopOffer& offer : shopOffers)
        if (Ref<Node>& button = this->*offer.hides; offer.flag.get(p) == 1 && button) button->setActive(false);
}

}  // namespace dl
