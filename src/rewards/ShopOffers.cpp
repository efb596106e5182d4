/*
 * Builds a button's caption; unfilled label pieces add nothing, as in "FOURTH MAP   10".
 */
#include "rewards/ShopOffers.h"

namespace dl {

std::string shopLabel(const ShopOffer& offer) {
    std::string out;
    for (std::string_view piece : offer.label) out += piece;
    return out + "   " + std::to_string(offer.price);
}

}  // namespace dl
