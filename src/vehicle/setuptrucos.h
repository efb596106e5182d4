#pragma once
// The trick set-up panel: one dropdown per trick button, each storing the pose it plays.
#include "platform/engine/Behaviour.h"

namespace dl {

class Dropdown;
class Node;

class setuptrucos : public Behaviour {
public:
    Node* lockimg = nullptr;
    Dropdown* dropdownT1 = nullptr;
    Dropdown* dropdownT2 = nullptr;
    Dropdown* dropdownT3 = nullptr;

    void onEnable() override;
    void SetT1();
    void SetT2();
    void SetT3();
};

}  // namespace dl
