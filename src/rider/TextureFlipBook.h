#pragma once
// What the two flip-books share: `speed` frames a second through `textures`, swapped into one
// property of `material`. Running backwards (negative speed) still shows the frames in forward
// order; with no frames nothing changes.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace dl {

class TextureFlipBook : public Behaviour {
public:
    float speed = 0;
    MaterialPtr material;
    std::vector<TexturePtr> textures;

    void frameTick() override;

protected:
    explicit TextureFlipBook(std::string property) : property_(std::move(property)) {}

private:
    float frameTime = 0;
    std::string property_;
};

}  // namespace dl
