#pragma once
// Fits a vehicle's rider anchors (seat, pegs) to its drawn look once the look hangs on the rig, so
// the rider sits on the saddle that is drawn and rests the boots on the drawn pegs or floor.
namespace dl {

struct VehicleParts;

void fitRiderAnchors(VehicleParts& parts);

}  // namespace dl
