#pragma once
// What the offline ride adds round the map's circuit: the lap timer with its lap and best-lap
// lines under the gear and speed, and the way back (the HUD's `wayback` button, the fade) that the
// pause panel's `totrack` calls too. On a map without a circuit only the way back, to the start.
namespace dl {

class World;

// For the vehicle of the scene just built, if it has one; the map's number names the best lap, and
// the way back sets the rider down on what lies on `groundLayers` (not the rider's own colliders).
void addCircuitRide(World& world, int mapNumber, int groundLayers);

}  // namespace dl
