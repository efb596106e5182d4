#pragma once
// A flip-book of normal maps: swaps a material's "_BumpMap", `speed` frames a second.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace dl {

class TextureNormalAnimator : public Behaviour {
public:
    float speed = 0;
    MaterialPtr material;
    std::vector<TexturePtr> textures;

    void frameTick() override;

private:
    float frameTime = 0;
};

}  // namespace dl
