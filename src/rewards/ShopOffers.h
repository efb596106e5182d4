#pragma once
// The shop's eight offers, in the panel's order, defined here once: the button the panel builds,
// what it says, the price in tickets, the profile flag a buy sets, the operation the button calls
// and the field of desb that hides the button once bought. The shop panel, the buy and the hider
// all read this table.
#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "profile/ProfileKeys.h"
#include "profile/VehicleKinds.h"
#include "rewards/buybytickets.h"
#include "rewards/desb.h"

namespace dl {

struct ShopOffer {
    std::string_view button;
    // Joined, the price after it; in pieces so that the kinds an offer unlocks are named by their
    // captions.
    std::array<std::string_view, 5> label;
    int price;
    profile::IntKey flag;
    void (buybytickets::*op)();
    Ref<Node> desb::*hides;
    std::string_view line;  // logged on a buy
};

// Between the kinds of one offer.
namespace shop {
inline constexpr std::string_view dot = " · ";
}  // namespace shop

inline constexpr std::array<ShopOffer, 8> shopOffers{{
    {"bttick",
     {kinds::dax, shop::dot, kinds::eBike, shop::dot, kinds::supermoto},
     10,
     profile::keys::newmods,
     &buybytickets::Comprar10,
     &desb::bttick,
     "New mods"},
    {"jrtick", {"JOIN RANDOM ROOM"}, 5, profile::keys::rr, &buybytickets::Comprar5, &desb::jrtick, "Join Random"},
    {"matick", {"FOURTH MAP"}, 10, profile::keys::map1, &buybytickets::Comprarmapa, &desb::matick, "Mapa1"},
    {"bttick2",
     {kinds::mxe1, " TO ", kinds::mxe6},
     10,
     profile::keys::newmods2,
     &buybytickets::Comprarmods2,
     &desb::bttick2,
     "Mods 2"},
    {"bttick3", {"ROX HELMET"}, 10, profile::keys::helmetmod, &buybytickets::Comprarhelmet, &desb::bttick3, "Helmet"},
    {"bttick4",
     {"TRICKS B AND C"},
     10,
     profile::keys::alltricks,
     &buybytickets::Comprartricks,
     &desb::bttick4,
     "Tricks"},
    {"bttick5", {kinds::kart}, 20, profile::keys::kart, &buybytickets::ComprarKart, &desb::bttick5, "Kart"},
    {"bttick6", {"MAPS FIVE TO NINE"}, 15, profile::keys::map2, &buybytickets::ComprarMap2, &desb::bttick6, "map2"},
}};

// What the offer's button says: its label, then its price.
std::string shopLabel(const ShopOffer& offer);

}  // namespace dl
