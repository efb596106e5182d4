/*
 * Steps through a list of textures by elapsed time and puts the current one on the material.
 */
#include "rider/TextureAnimator.h"

#include <cmath>

#include "platform/engine/World.h"

namespace dl {

// frames must not be zero, because of the modulo.
std::size_t advanceFlipBook(float& frameTime, float speed, float dt, std::size_t frames) {
    frameTime += dt * speed;
    return std::size_t(std::floor(std::abs(frameTime))) % frames;
}

void TextureAnimator::frameTick() {
    if (textures.empty()) return;
    const std::size_t frame = advanceFlipBook(frameTime, speed, world().time().deltaTime, textures.size());
    if (material) material->setMainTexture(textures[frame]);
}

}  // namespace dl
