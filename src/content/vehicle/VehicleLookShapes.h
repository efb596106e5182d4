#pragma once
// The shapes a look's parts and pieces are made of, read with their parameters, and where each one
// is placed (VehicleLook.h lists the fields). Readers throw data::Invalid naming the field.
#include <map>
#include <set>
#include <string>

#include "platform/engine/DataFile.h"
#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace dl::lookfile {

// The fields that place a shape, which any part or piece may carry.
inline const std::set<std::string> kPlacement{"position", "rotation", "scale", "from", "to"};

struct Placement {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    float span = 0;  // from "from" to "to"; 0 without them
};

// The shape an object describes, shared with every earlier one of the same kind and parameters so
// the renderer keeps one copy of its triangles.
MeshPtr readShape(const DataValue& obj, const std::string& path, std::map<std::string, MeshPtr>& cache,
                  const std::set<std::string>& otherFields, float span);
Placement readPlacement(const DataValue& obj, const std::string& path);

}  // namespace dl::lookfile
