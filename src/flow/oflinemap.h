#pragma once
// The map of a scene that always rides the same one, placed when the scene starts.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"

namespace dl {

class oflinemap : public Behaviour {
public:
    Template map;

    void awake() override;

private:
    MissingReference missing_;
};

}  // namespace dl
