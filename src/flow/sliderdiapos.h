#pragma once
// A slideshow of 3 slides (SlideShow).
#include <array>

#include "flow/SlideShow.h"

namespace dl {

class sliderdiapos : public SlideShow {
public:
    Ref<Node> dax, sur, smm;

protected:
    std::span<Ref<Node>* const> slides() override { return list_; }

private:
    std::array<Ref<Node>*, 3> list_{&dax, &sur, &smm};
};

}  // namespace dl
