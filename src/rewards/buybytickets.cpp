/*
 * Sells every offer through one routine: each public method picks a row of the table, and buy()
 * checks the "numgem" balance, takes the price and sets that offer's flag to 1. A new offer needs
 * a row and a method that passes it.
 */
#include "rewards/buybytickets.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

struct buybytickets::Offer {
    int price;
    // Held by reference, so the key must outlive the row.
    const profile::IntKey& flag;
    const char* line;
};

namespace {
namespace k = profile::keys;
const buybytickets::Offer kMods{10, k::newmods, "New mods"};
const buybytickets::Offer kRandomRoom{5, k::rr, "Join Random"};
const buybytickets::Offer kMap1{10, k::map1, "Mapa1"};
const buybytickets::Offer kMods2{10, k::newmods2, "Mods 2"};
const buybytickets::Offer kHelmet{10, k::helmetmod, "Helmet"};
const buybytickets::Offer kTricks{10, k::alltricks, "Tricks"};
const buybytickets::Offer kKart{20, k::kart, "Kart"};
const buybytickets::Offer kMap2{15, k::map2, "map2"};
}  // namespace

void buybytickets::buy(const Offer& offer) {
    ProfileStore& p = world().profile();
    // A short balance ends the buy silently with nothing written. An exact one is enough: 10
    // tickets buy a 10-ticket offer and leave 0, while 9 are refused.
    if (k::numgem.get(p) < offer.price) return;
    numtick = k::numgem.get(p);
    k::numgem.set(p, numtick - offer.price);
    offer.flag.set(p, 1);
    log::info(offer.line);
}

void buybytickets::Comprar10() { buy(kMods); }
void buybytickets::Comprar5() { buy(kRandomRoom); }
void buybytickets::Comprarmapa() { buy(kMap1); }
void buybytickets::Comprarmods2() { buy(kMods2); }
void buybytickets::Comprarhelmet() { buy(kHelmet); }
void buybytickets::Comprartricks() { buy(kTricks); }
void buybytickets::ComprarKart() { buy(kKart); }
void buybytickets::ComprarMap2() { buy(kMap2); }

}  // namespace dl
