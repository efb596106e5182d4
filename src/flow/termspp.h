#pragma once
// The two legal-link buttons: shown on iOS, whose store asks for them; every other platform hides
// them.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class termspp : public Behaviour {
public:
    Ref<Node> eula;
    Ref<Node> pp;

    void awake() override;
};

}  // namespace dl
