/*
 * Poses the vehicle each frame from the recording, at the World's time less startedAt; without
 * frames or a controller nothing moves.
 */
#include "replay/RecordingPlayer.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "replay/PoseRecorder.h"
#include "vehicle/MotoController.h"

namespace dl::replay {

void RecordingPlayer::frameTick() {
    auto* mc = node().getComponent<MotoController>();
    if (!recording || recording->frames.empty() || !mc) return;
    applyPose(*mc, recording->poseAt(world().time().time - startedAt));
}

}  // namespace dl::replay
