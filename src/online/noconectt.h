#pragma once
// Shows the connection-failed panel when the connection scene is still up after 5 s of scaled
// time. It does not look at the connection: reaching the lobby sooner ends it with its scene.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class noconectt : public Behaviour {
public:
    Ref<Node> failconnect;

    void awake() override;

private:
    Sequence ShowFailure();
    MissingReference missing_;
};

}  // namespace dl
