#pragma once
// A slideshow of 6 slides (SlideShow).
#include <array>

#include "flow/SlideShow.h"

namespace dl {

class diaposdos : public SlideShow {
public:
    Ref<Node> m1, m2, m3, m4, m5, m6;

protected:
    std::span<Ref<Node>* const> slides() override { return list_; }

private:
    std::array<Ref<Node>*, 6> list_{&m1, &m2, &m3, &m4, &m5, &m6};
};

}  // namespace dl
