#pragma once
// The stunt score of a ride: the score on the vehicle and its HUD (the total and combo at the top,
// the move popping up, the crash panel's score and best).
namespace dl {

class Node;
struct RideViews;

// With the values of content/stunts.json; a file that is refused is logged and the ride goes on
// without a score.
void addScoreViews(RideViews& views, Node& vehicleRoot);

}  // namespace dl
