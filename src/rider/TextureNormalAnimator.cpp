/*
 * Plays a looping sequence of normal maps on a material, using the frame arithmetic it shares with
 * TextureAnimator.
 */
#include "rider/TextureNormalAnimator.h"

#include "platform/engine/World.h"
#include "rider/TextureAnimator.h"

namespace dl {

void TextureNormalAnimator::frameTick() {
    if (textures.empty()) return;
    const std::size_t frame = advanceFlipBook(frameTime, speed, world().time().deltaTime, textures.size());
    if (material) material->setTexture("_BumpMap", textures[frame]);
}

}  // namespace dl
