#pragma once
// Brake indicator: shows one object while the brake button is held and another while it is not.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"

namespace dl {

class Node;

class frenoanim : public Behaviour {
public:
    Ref<Node> fof;  // shown while the brake is not pressed
    Ref<Node> fon;  // shown while it is pressed

    // Bound to the brake button's press and release.
    void sp() { pres = true; }
    void np() { pres = false; }

    void frameTick() override;

private:
    bool pres = false;
    MissingReference missing_;
};

}  // namespace dl
