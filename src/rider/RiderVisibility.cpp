/*
 * Switches the renderers below its node only when visibility changes. The nodes stay active, so
 * walks over active bones still find them.
 */
#include "rider/RiderVisibility.h"

#include "platform/engine/Node.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/MotoStatus.h"

namespace dl {

void RiderVisibility::frameTick() {
    const bool show = !(status && status->instantiatedRagdoll);
    if (show == shown_) return;
    shown_ = show;
    for (MeshRenderer* r : node().getComponentsInChildren<MeshRenderer>(true)) r->setEnabled(show);
}

}  // namespace dl
