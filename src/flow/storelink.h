#pragma once
// The button to the companion title's store page: the page of the store of the platform we run on.
#include <string>

#include "platform/engine/Behaviour.h"

namespace dl {

class storelink : public Behaviour {
public:
    std::string iosPage;    // addresses, from the game settings
    std::string otherPage;  // every platform but iOS

    void awake() override;
    void Open();
    const std::string& page() const { return page_; }

private:
    std::string page_;
};

}  // namespace dl
