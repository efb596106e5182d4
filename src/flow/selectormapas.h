#pragma once
// On every map card: its press records the map and goes where the play mode leads.
#include <string>

#include "platform/engine/Behaviour.h"

namespace dl {

class selectormapas : public Behaviour {
public:
    int NumeroMapa = 0;    // stored in "mapacode"
    std::string NameMapa;  // stored in "onlinemap": online, the matchmaking pool

    // "modo" 0 rides offline ("Game"), 1 connects ("Loading"); any other value stays in the menu.
    void LoadMapa();
};

}  // namespace dl
