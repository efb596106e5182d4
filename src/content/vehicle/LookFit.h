#pragma once
// Puts a look drawn round its own stand onto a rig whose anchors stand elsewhere: the frame on the
// rig's front axle, the fork, bars and shock where the look draws them on that frame, the swing
// arm stretched from the look's pivot to the rig's rear axle, and the rider's grips on the drawn
// bar. Anchors it corrects are swapped in `anchors` for a child carrying the correction, so what
// moves with the rig (steering, suspension) still moves the parts.
#include "content/vehicle/VehicleLook.h"

namespace dl {

struct VehicleParts;

void fitLookToRig(VehicleParts& parts, const VehicleLook& look, LookAnchors& anchors);

}  // namespace dl
