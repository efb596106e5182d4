#pragma once
// A flip-book of a material's normal map ("_BumpMap").
#include "rider/TextureFlipBook.h"

namespace dl {

class TextureNormalAnimator : public TextureFlipBook {
public:
    TextureNormalAnimator() : TextureFlipBook("_BumpMap") {}
};

}  // namespace dl
