#pragma once
// The view switch between the first-person camera on the rider and the chase camera.
#include "platform/engine/Behaviour.h"

namespace dl {

class Camera;
class Node;

class pppcam : public Behaviour {
public:
    Camera* camppp = nullptr;  // first person
    Node* tpers = nullptr;     // the chase camera object
    bool protocolo = false;    // pass through the chase view for a tenth of a second at the start

    void start() override;
    void frameTick() override;
    void Changecam() { numca = numca == 0 ? 1 : 0; }

    int view() const { return numca; }

private:
    Sequence Startup();
    int numca = 0;
};


}  // namespace dl
