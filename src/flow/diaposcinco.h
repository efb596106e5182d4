#pragma once
// A slideshow of 5 slides (SlideShow).
#include <array>

#include "flow/SlideShow.h"

namespace dl {

class diaposcinco : public SlideShow {
public:
    Ref<Node> m1, m2, m3, m4, m5;

protected:
    std::span<Ref<Node>* const> slides() override { return list_; }

private:
    std::array<Ref<Node>*, 5> list_{&m1, &m2, &m3, &m4, &m5};
};

}  // namespace dl
