#pragma once
// The owner-only parts of a networked vehicle: the local player's own copy switches them on when
// it activates; every other copy leaves them off, so a client has one camera and one set of
// controls, its own.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class NetIdentity;
class Node;

class activeobjects : public Behaviour {
public:
    NetIdentity* view = nullptr;  // the copy's identity, on the same object
    // Each may be empty: a template without such a part. Input reaches the widgets through the
    // World's own UI system, so our templates carry no event system of their own in `evsis`.
    Ref<Node> evsis, canv, cam, spwpoint, aa, aad, sounds;

    void awake() override;
};

}  // namespace dl
