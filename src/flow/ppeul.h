#pragma once
// The legal links: the privacy policy and the store's end-user terms, in the system browser.
#include <string>

#include "platform/engine/Behaviour.h"

namespace dl {

class ppeul : public Behaviour {
public:
    std::string privacyPolicy;  // addresses, from the game settings
    std::string endUserTerms;

    void pp();
    void eula();
};

}  // namespace dl
