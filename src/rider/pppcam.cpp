/*
 * Applies the view held in numca on each frame, so changing the number is enough to switch
 * cameras.
 */
#include "rider/pppcam.h"

#include "platform/engine/Node.h"
#include "platform/render/Camera.h"

namespace dl {

void pppcam::start() {
    if (protocolo) startSequence(Startup());
    frameTick();  // the first frame already shows the chosen view
}

Sequence pppcam::Startup() {
    numca = 1;
    co_await waitSeconds(0.1f);
    // Set whatever happened during the wait, so a Changecam() in that time is overridden.
    numca = 0;
}

void pppcam::frameTick() {
    if (numca == 0) {
        if (camppp) camppp->setEnabled(true);
        if (tpers) tpers->setActive(false);
    } else if (numca == 1) {
        if (camppp) camppp->setEnabled(false);
        if (tpers) tpers->setActive(true);
    }
}

}  // namespace dl
