#pragma once
// A slideshow of 4 slides (SlideShow).
#include <array>

#include "flow/SlideShow.h"

namespace dl {

class diapostres : public SlideShow {
public:
    Ref<Node> d1, d2, d3, d4;

protected:
    std::span<Ref<Node>* const> slides() override { return list_; }

private:
    std::array<Ref<Node>*, 4> list_{&d1, &d2, &d3, &d4};
};

}  // namespace dl
