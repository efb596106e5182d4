#pragma once
// Shows the crash panel while the vehicle's rider is off, whichever crash status it carries, with
// the crash's cause when it has one.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class Node;
class Text;

class CrashPanel : public Behaviour {
public:
    Node* panel = nullptr;
    Ref<Node> vehicle;      // the vehicle root
    Text* cause = nullptr;  // optional: the crash's named cause, or nothing
    bool standAside = false;  // kept hidden while crashed: an instant replay plays

    void frameTick() override;
    // Whether the vehicle under `root` is crashed (false without a crash status).
    static bool crashed(const Node& root);
};

}  // namespace dl
