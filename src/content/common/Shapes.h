#pragma once
// Drawn parts of vehicles, maps and the rider: a child node with a mesh and its own coloured
// material, and the rounded shapes the renderer's own set lacks.
#include <string>

#include "platform/engine/Node.h"
#include "platform/render/Mesh.h"

namespace dl::shapes {

Node* part(Node& parent, const std::string& name, MeshPtr mesh, const Vec4& color, const Vec3& position,
           const Vec3& eulerDegrees);

// A capsule along y whose ends have their own radii (a limb: thick at the top, slim at the bottom),
// `length` end to end; `stacks` rings on each rounded end.
MeshPtr taperedCapsule(float bottomRadius, float topRadius, float length, int segments = 12, int stacks = 3);

}  // namespace dl::shapes
