#include "content/RemoteCopy.h"

#include "platform/anim/Constraints.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace dl {

namespace {

// What a copy shows and what others collide with. A list of what stays, not of what goes, so a
// behaviour added to every vehicle later is off on copies unless it is one of these.
bool keptOnCopy(Behaviour& b) {
    return dynamic_cast<RigidBody*>(&b) || dynamic_cast<Collider*>(&b) || dynamic_cast<MeshRenderer*>(&b) ||
           dynamic_cast<TextLabel*>(&b) || dynamic_cast<Light*>(&b) || dynamic_cast<Rig*>(&b) ||
           dynamic_cast<RigConstraint*>(&b);
}

void park(Node& n) {
    for (const auto& c : n.components()) {
        if (auto* rb = dynamic_cast<RigidBody*>(c.get())) {
            rb->setKinematic(true);
        } else if (!keptOnCopy(*c)) {
            c->stopAllSequences();
            c->setEnabled(false);
        }
    }
    for (const auto& child : n.children()) park(*child);
}

}  // namespace

void parkAsRemoteCopy(Node& vehicleRoot) { park(vehicleRoot); }

}  // namespace dl
