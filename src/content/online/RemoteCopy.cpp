/*
 * Walks a vehicle's whole hierarchy and settles each component by the role it declares for remote
 * copies.
 */
#include "content/online/RemoteCopy.h"

#include "platform/engine/Node.h"
#include "platform/physics/RigidBody.h"

namespace dl {

namespace {

void park(Node& n) {
    for (const auto& c : n.components()) {
        switch (c->remoteRole()) {
            // The cast is unchecked, so only a RigidBody may declare this role.
            case RemoteRole::Kinematic: static_cast<RigidBody&>(*c).setKinematic(true); break;
            case RemoteRole::Kept: break;
            case RemoteRole::OwnerOnly:
                c->stopAllSequences();
                c->setEnabled(false);
                break;
        }
    }
    for (const auto& child : n.children()) park(*child);
}

}  // namespace

void parkAsRemoteCopy(Node& vehicleRoot) { park(vehicleRoot); }

}  // namespace dl
