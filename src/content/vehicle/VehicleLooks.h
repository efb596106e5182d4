#pragma once
// How a vehicle looks: the drawn body of each rig layout, its wheels and the shared colours.
#include <string>

#include "content/vehicle/VehicleTuning.h"
#include "platform/engine/Math.h"

namespace dl {

class Node;

namespace looks {

inline const Vec4 kBlack{0.08f, 0.08f, 0.09f, 1};
inline const Vec4 kSteel{0.62f, 0.64f, 0.68f, 1};
inline const Vec4 kDark{0.22f, 0.23f, 0.25f, 1};
inline const Vec4 kSeat{0.12f, 0.12f, 0.13f, 1};
inline const Vec4 kSpring{0.95f, 0.75f, 0.1f, 1};

// A tyre with its rim, axis along x.
Node* visualWheel(Node& parent, const std::string& name, const Vec3& pos, float radius, float width);
// The body panels of the tuning's layout under `visuals`, in the tuning's paint.
void drawBody(Node& visuals, const VehicleTuning& t);

}  // namespace looks
}  // namespace dl
