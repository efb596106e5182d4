#pragma once
// Opens and closes the ride's chat panel; it starts closed.
#include "platform/engine/Behaviour.h"

namespace dl {

class Node;

class logichat : public Behaviour {
public:
    Node* chat = nullptr;
    Node* openboton = nullptr;
    Node* closeboton = nullptr;

    void awake() override;
    void OpenChat();
    void CloseChat();

private:
    void show(bool open);
};

}  // namespace dl
