/*
 * Turns a button press into a purchase. Each operation hands its own address to buy, which looks
 * for the row of shopOffers holding the same address and takes the price and the flag from that
 * row.
 */
#include "rewards/buybytickets.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"
#include "rewards/ShopOffers.h"

namespace dl {

void buybytickets::buy(void (buybytickets::*op)()) {
    namespace k = profile::keys;
    for (const ShopOffer& offer : shopOffers) {
        if (offer.op != op) continue;
        ProfileStore& p = world().profile();
        // Short of the price, nothing is changed or logged; a balance equal to it buys and leaves
        // 0.
        if (k::numgem.get(p) < offer.price) return;
        numtick = k::numgem.get(p);
        k::numgem.set(p, numtick - offer.price);
        offer.flag.set(p, 1);
        log::info(offer.line);
        return;
    }
}

void buybytickets::Comprar10() { buy(&buybytickets::Comprar10); }
void buybytickets::Comprar5() { buy(&buybytickets::Comprar5); }
void buybytickets::Comprarmapa() { buy(&buybytickets::Comprarmapa); }
void buybytickets::Comprarmods2() { buy(&buybytickets::Comprarmods2); }
void buybytickets::Comprarhelmet() { buy(&buybytickets::Comprarhelmet); }
void buybytickets::Comprartricks() { buy(&buybytickets::Comprartricks); }
void buybytickets::ComprarKart() { buy(&buybytickets::ComprarKart); }
void buybytickets::ComprarMap2() { buy(&buybytickets::ComprarMap2); }

}  // namespace dl
