#pragma once
// Opens the shop panel over the main panel.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class activeshop : public Behaviour {
public:
    Ref<Node> shopp;  // shown
    Ref<Node> menn;   // hidden

    void activsh();

private:
    MissingReference missing_;
};

}  // namespace dl
