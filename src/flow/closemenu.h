#pragma once
// Back to the main panel from the panel it closes.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class closemenu : public Behaviour {
public:
    Ref<Node> men;  // shown
    Ref<Node> bik;  // hidden

    void clos();

private:
    MissingReference missing_;
};

}  // namespace dl
