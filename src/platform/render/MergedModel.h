#pragma once
// A model drawn in a few calls: the meshes of many renderers (a vehicle's parts, a rider's limbs)
// merged once, when the model is loaded, into one mesh per surface, each vertex baked into the
// space of the node it moves with (its bone) and tagged with the piece it came from. A
// MergedRenderer on each copy names that copy's bones and part renderers; the renderer then draws
// all visible copies of one model with one instanced call per surface, each piece with its copy's
// pose, colours and visibility, and far copies with a generated lower-detail mesh in one call.
//
// The part renderers stay what the game dresses, hides and moves: a part hidden or disabled is
// left out of its copy, a part moved on its bone is drawn where it now is, and a part whose
// renderer no longer fits the model (another mesh, a material of another surface, see-through) is
// drawn on its own as any renderer is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace dl {

class MeshRenderer;
class Node;

// One renderer's share of a model, as the model is built.
struct ModelPart {
    int bone = 0;                        // the bone it moves with
    Mat4 fromBone{1};                    // its node's placement relative to that bone
    MeshPtr mesh;                        // none: no part of the model, its renderer draws on its own
    std::vector<MaterialPtr> materials;  // its renderer's, one per sub-mesh; the surfaces follow them
};

class MergedModel {
public:
    // Parts without geometry draw nothing; null when none has any. `farDetail` is the size of the
    // cells the far mesh gathers vertices into, in metres (0: a 40th of the model's size); the
    // middle level's are half that, the farthest's twice.
    static std::shared_ptr<const MergedModel> build(std::string name, int bones, std::vector<ModelPart> parts,
                                                    float farDetail = 0);

    // A sub-mesh of a part: the unit a copy poses, colours and hides.
    struct Piece {
        int part = 0;
        int subMesh = 0;
        int surface = 0;         // in the detailed level
        float textureShade = 1;  // its main texture's mean brightness: the far mesh has no textures
    };
    // A run of the indices drawn in one call, with what its pieces have in common.
    struct Surface {
        MaterialPtr material;  // the first piece's: textures, texture scale, decal offset
        std::uint32_t firstIndex = 0, indexCount = 0;
        bool doubleSided = false;
    };
    // One level of detail: vertices in their bones' spaces, each with its piece's number.
    struct Level {
        std::vector<MeshVertex> vertices;
        std::vector<float> pieceOf;
        std::vector<std::uint32_t> indices;
        std::vector<Surface> surfaces;
        std::size_t triangles() const { return indices.size() / 3; }
    };

    std::string name;
    int bones = 0;
    std::vector<ModelPart> parts;
    std::vector<Mat4> toBone;                 // inverse of each part's fromBone
    std::vector<std::uint32_t> meshVersions;  // of each part's mesh when merged
    std::vector<Piece> pieces;
    std::vector<int> firstPiece;     // of each part; its pieces follow in sub-mesh order
    std::vector<Bounds> boneBounds;  // of each bone's pieces, in its space (radius 0: none)
    Level detailed;                  // every surface as built
    Level middle;                    // for copies a little way off: the surfaces of `detailed`, their vertices
                                     // gathered into finer cells (decals and small pieces as built)
    Level simple;                    // for far copies: gathered vertices, no textures or decals, one run (two with
                                     // double-sided pieces: single-sided first)
    Level farthest;                  // as `simple`, in cells twice the size
    int simpleDoubleSidedSurface = -1;
    float middleCell = 0;  // the size of the middle level's cells, metres
    // The levels from nearest to farthest: detailed, middle, simple, farthest.
    static constexpr int kLevels = 4;
    const Level& level(int i) const { return i <= 0 ? detailed : i == 1 ? middle : i == 2 ? simple : farthest; }
};
using MergedModelPtr = std::shared_ptr<const MergedModel>;

// What one copy of a model is made of; on the node that holds the copy (a vehicle's body).
class MergedRenderer : public Behaviour {
public:
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }  // a copy draws merged too
    MergedModelPtr model;
    std::vector<Ref<Node>> bones;          // model->bones of them
    std::vector<Ref<MeshRenderer>> parts;  // as many as model->parts, in the model's order
    bool castShadows = true;

    // Binds a copy: bone and part lists as above. The parts' placements now are the ones baked.
    void bind(MergedModelPtr model, const std::vector<Node*>& bones, const std::vector<MeshRenderer*>& parts);

    // The renderer's notes on each part and piece between frames, so an unchanged one costs a few
    // comparisons: made by bind.
    struct PartState {
        std::uint64_t bakedStamp = 0;  // the stamps of the nodes from the part up to its bone
        int depth = -1;                // how many nodes that is; -1: the bone is not an ancestor
        bool shown = false, own = false, casts = true, receives = true;
        Vec4 rows[3];  // the world pose of its pieces this frame
    };
    struct PieceState {
        const Material* material = nullptr;
        std::uint64_t revision = ~std::uint64_t(0), surfaceRevision = 0;
        Vec2 textureScale{0, 0}, textureOffset{0, 0};
        bool fits = false;
        Vec4 colour{1}, params{0}, emission{0};  // linear colour; gloss, metallic, detail, shade; glow
    };
    std::vector<PartState> partStates;
    std::vector<PieceState> pieceStates;
};

// What a renderer without a material draws with.
const MaterialPtr& fallbackMaterial();

// The stamps of `depth` nodes from `n` up.
std::uint64_t chainStamp(const Node& n, int depth);

}  // namespace dl
