#pragma once
// Draws a mesh at its node with one material per sub-mesh (one, for procedural shapes).
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace dl {

class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)) { sharedMaterials.push_back(std::move(mat)); }
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }

    MeshPtr mesh;
    std::vector<MaterialPtr> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    // The renderer's own note: the last frame a merged model (MergedModel.h) drew this one's mesh.
    std::uint64_t mergedFrame = 0;

    // The first material as it stands (this renderer's own once material() made it); null when none.
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    // Replaces the first; the next material() or materialAt() makes a fresh copy of it.
    void setSharedMaterial(MaterialPtr m) {
        if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
        else sharedMaterials[0] = std::move(m);
        instanced_.assign(sharedMaterials.size(), false);
    }
    // This renderer's own copy of its first material, made on first use; later changes to the
    // shared material no longer reach it.
    Material& material() { return materialAt(0); }
    // The same for sub-mesh i's material, adding empty slots up to i.
    Material& materialAt(std::size_t i) {
        if (sharedMaterials.size() <= i) sharedMaterials.resize(i + 1);
        if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), false);
        if (!instanced_[i]) {
            sharedMaterials[i] = sharedMaterials[i] ? std::make_shared<Material>(*sharedMaterials[i])
                                                    : std::make_shared<Material>();
            instanced_[i] = true;
        }
        return *sharedMaterials[i];
    }

private:
    std::vector<bool> instanced_;
};

// A world-space text label (name tags over vehicles). Faces the camera only if a Billboard turns it.
class TextLabel : public Behaviour {
public:
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }
    std::string text;
    Vec4 color{1, 1, 1, 1};
    float characterSize = 0.1f;  // metres per em
    bool richText = true;
};

}  // namespace dl
