#pragma once
// Dirt-bike paint set and free body colour from the owner's record. The copy is dressed once, when
// it starts, through its garage twin's own index tables and apply step, so a rider looks the same
// in the garage and online; the profile is never read here.
#include "garage/colores.h"

namespace dl {

class coloresonline : public colores {
    int num = 0;
    float rv = 0;
    float gv = 0;
    float bv = 0;

public:
    void start() override;
    void frameTick() override {}  // the record is not watched after activation
};

}  // namespace dl
