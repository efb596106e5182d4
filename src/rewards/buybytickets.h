#pragma once
// The shop's eight offers, each bought once with tickets; what each sells, for how much, is its
// row in ShopOffers.h. A buy does not look at the offer's flag: desb hides a bought offer's
// button, and that is what stops a second buy.
#include "platform/engine/Behaviour.h"

namespace dl {

class buybytickets : public Behaviour {
public:
    // The shop buttons' operations; each buys its own row.
    void Comprar10();
    void Comprar5();
    void Comprarmapa();
    void Comprarmods2();
    void Comprarhelmet();
    void Comprartricks();
    void ComprarKart();
    void ComprarMap2();

private:
    // Buys the offer whose operation op is.
    void buy(void (buybytickets::*op)());
    int numtick = 0;  // the balance the last successful buy read
};

}  // namespace dl
