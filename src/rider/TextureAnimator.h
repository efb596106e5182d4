#pragma once
// A flip-book of a material's main texture.
#include "rider/TextureFlipBook.h"

namespace dl {

class TextureAnimator : public TextureFlipBook {
public:
    TextureAnimator() : TextureFlipBook("_MainTex") {}
};

}  // namespace dl
