#pragma once
// A flip-book: swaps a material's main texture through a list of frames, `speed` frames a second.
#include <cstddef>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace dl {

class TextureAnimator : public Behaviour {
public:
    float speed = 0;
    MaterialPtr material;
    std::vector<TexturePtr> textures;

    void frameTick() override;

private:
    float frameTime = 0;
};

// Moves a flip-book's running frame counter on by `dt` and gives the frame to show. Running
// backwards (negative speed) still shows the frames in forward order.
std::size_t advanceFlipBook(float& frameTime, float speed, float dt, std::size_t frames);

}  // namespace dl
