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
    bool protocolo = false;
    // The view a ride opens on, laid out with the scene: 0 first person, 1 the chase camera.
    int startView = 0;

    void start() override;
    void frameTick() override;
    void Changecam() { numca = numca == 0 ? 1 : 0; }

    int view() const { return numca; }

private:
    Sequence Startup();
    int numca = 0;
};


}  // namespace dl
