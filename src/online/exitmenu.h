#pragma once
// The online ride's exit panel: leave the room (back to "Menu" at once, not waiting for the
// service) or quit the game. Leaving still leads to "Menu" after the connection is lost.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class exitmenu : public Behaviour {
public:
    Ref<Node> exitmen;

    void activeexit();
    void closeexit();
    void leeaverom();
    void QuitGame();

private:
    MissingReference missing_;
};

}  // namespace dl
