#pragma once
// Opens the settings panel over the main panel.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class activeconf : public Behaviour {
public:
    Ref<Node> conf;  // shown
    Ref<Node> menn;  // hidden

    void activ();

private:
    MissingReference missing_;
};

}  // namespace dl
