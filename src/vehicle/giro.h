#pragma once
// Shows only the steering set of the current mode: buttons or joystick.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class Node;
class bolcont;

class giro : public Behaviour {
public:
    Node* iz = nullptr;
    Node* de = nullptr;
    Node* jo = nullptr;
    bolcont* bolco = nullptr;
    bool ctrl = false;

    void awake() override;
    void frameTick() override;

private:
    void show();
    MissingReference missing_;
};

}  // namespace dl
