#pragma once
// Drawn parts of vehicles and maps: a child node with a mesh and its own coloured material.
#include <string>

#include "platform/engine/Node.h"
#include "platform/render/Mesh.h"

namespace dl::shapes {

Node* part(Node& parent, const std::string& name, MeshPtr mesh, const Vec4& color, const Vec3& position,
           const Vec3& eulerDegrees);

}  // namespace dl::shapes
