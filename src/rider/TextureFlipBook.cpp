/*
 * Advances a frame counter by scaled time and wraps it over the texture list, so playback loops
 * without a reset.
 */
#include "rider/TextureFlipBook.h"

#include <cmath>

#include "platform/engine/World.h"

namespace dl {

void TextureFlipBook::frameTick() {
    if (textures.empty()) return;
    frameTime += world().time().deltaTime * speed;
    const std::size_t frame = std::size_t(std::floor(std::abs(frameTime))) % textures.size();
    if (material) material->setTexture(property_, textures[frame]);
}

}  // namespace dl
