#pragma once
// The shop's eight offers, each bought once with tickets. A buy does not look at the offer's
// flag: desb hides a bought offer's button, and that is what stops a second buy.
#include "platform/engine/Behaviour.h"

namespace dl {

class buybytickets : public Behaviour {
public:
    void Comprar10();      // 10: vehicle kinds DAX, E-BIKE, SM
    void Comprar5();       // 5: joining a random room
    void Comprarmapa();    // 10: the fourth map
    void Comprarmods2();   // 10: vehicle kinds MXE-01 to MXE-06
    void Comprarhelmet();  // 10: the ROX helmet
    void Comprartricks();  // 10: trick buttons B and C
    void ComprarKart();    // 20: the kart
    void ComprarMap2();    // 15: maps five to nine

    struct Offer;

private:
    void buy(const Offer& offer);
    int numtick = 0;  // the balance the last successful buy read
};

}  // namespace dl
