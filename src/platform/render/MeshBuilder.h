#pragma once
// Triangles for the procedural shapes of Mesh. Every shape is centred on its node's origin and
// winds its triangles so that cross(b - a, c - a) points along the outward normal (clockwise seen
// from the front in our left-handed world).
#include "platform/render/Mesh.h"

namespace dl {

// Fills mesh.vertices and mesh.indices for a procedural shape when they are empty (Custom meshes
// are left as they are). Returns false when there is nothing to draw.
bool buildMeshGeometry(Mesh& mesh);
// Recomputes tangents from positions, normals and UVs (for normal maps).
void computeTangents(std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);

// Several shapes made into one mesh (one draw per material rather than per shape), each placed by
// its transform and grouped into the sub-mesh of its number.
struct MeshPiece {
    MeshPtr mesh;
    Mat4 transform{1.0f};
    int subMesh = 0;
};
// Pieces without geometry are skipped; a mirroring transform keeps its faces pointing out.
MeshPtr mergeMeshes(const std::vector<MeshPiece>& pieces, const std::string& name);

struct Bounds {
    Vec3 center{0, 0, 0};
    float radius = 0;
};
// A sphere round the middle of the vertices' box; radius 0 for a mesh with no vertices.
Bounds meshBounds(const Mesh& mesh);

}  // namespace dl
