#include "content/online/RemoteCopy.h"

#include "platform/anim/Constraints.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MergedModel.h"
#include "platform/render/MeshRenderer.h"

namespace dl {

namespace {

// What a copy shows and what others collide with. A list of what stays, not of what goes, so a
// behaviour added to every vehicle later is off on copies unless it is one of these.
bool keptOnCopy(const Behaviour& b) {
    return dynamic_cast<const RigidBody*>(&b) || dynamic_cast<const Collider*>(&b) ||
           dynamic_cast<const MeshRenderer*>(&b) || dynamic_cast<const MergedRenderer*>(&b) ||
           dynamic_cast<const TextLabel*>(&b) || dynamic_cast<const Light*>(&b) ||
           dynamic_cast<const Rig*>(&b) || dynamic_cast<const RigConstraint*>(&b);
}

void park(Node& n, const std::function<bool(const Behaviour&)>& alsoKept) {
    for (const auto& c : n.components()) {
        if (auto* rb = dynamic_cast<RigidBody*>(c.get())) {
            rb->setKinematic(true);
        } else if (!keptOnCopy(*c) && !(alsoKept && alsoKept(*c))) {
            c->stopAllSequences();
            c->setEnabled(false);
        }
    }
    for (const auto& child : n.children()) park(*child, alsoKept);
}

}  // namespace

void parkAsRemoteCopy(Node& vehicleRoot, const std::function<bool(const Behaviour&)>& alsoKept) {
    park(vehicleRoot, alsoKept);
}

}  // namespace dl
