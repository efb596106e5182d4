#pragma once
// Opens the garage, leaving the main panel.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class activemenu : public Behaviour {
public:
    Ref<Node> bike;  // shown
    Ref<Node> menu;  // hidden

    void activ();

private:
    MissingReference missing_;
};

}  // namespace dl
