#pragma once
// One JSON line describing the ridden vehicle, as the headless runner prints it.
#include <string>

namespace dl {
class World;
}

namespace dl::app {

// frame, t, kind, and for the first vehicle in the scene: pos, euler, speed, gear, currentGear,
// gearRatio, speedometer, steer, lean, drive, rawDrive, airborne, the crash, score and view fields,
// on a circuit the laps, and what its rear wheel leaves (particles, skidMarks, landings, surface);
// online (connected, or in an online scene) the scene, connection state, room and player count,
// the other players' vehicle copies, the local player's own copy and the chat window's text;
// while a prize wheel shows or an ad is on screen the unscaled time, time scale, the ad's
// countdown, the wheel's phase and slice and the balance "numgem"; last the seed of the World's
// random source. Fixed decimals, so equal runs print equal bytes.
std::string traceLine(World& world, long frame);
// {"profile":{KEY:VALUE,...}} in key order; a float always with a '.'.
std::string profileLine(World& world);

}  // namespace dl::app
