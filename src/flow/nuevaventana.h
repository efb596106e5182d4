#pragma once
// A window of the menu (a sub-panel) opened and closed by its buttons.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class nuevaventana : public Behaviour {
public:
    Ref<Node> ventana;

    void OpenW();
    void CloseW();
};

}  // namespace dl
