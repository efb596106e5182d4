#pragma once
// Tyre set of "numtire": 0 the motocross wheels, 1 the supermoto wheels.
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"

namespace dl {

class Node;

class ruedas : public Behaviour {
    int ruenum = 0;

public:
    Node* fmx = nullptr;  // front and back motocross wheels
    Node* bmx = nullptr;
    Node* fsm = nullptr;  // front and back supermoto wheels
    Node* bsm = nullptr;

    void frameTick() override;
    void apply(int tyres);

private:
    RequiredFields missing_;
};

}  // namespace dl
