#pragma once
// Shows what the scene has for the chosen engine sound, every frame tick: s4t for four-stroke
// ("numstroke" 0), s2t for two-stroke (1); any other value leaves both as they are.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class strokeonof : public Behaviour {
public:
    Ref<Node> s4t;
    Ref<Node> s2t;

    void frameTick() override;

private:
    int strokenum = 0;
};

}  // namespace dl
