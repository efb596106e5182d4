#pragma once
// Helmet and goggles colours and the helmet design from the owner's record. The copy is dressed
// once, when it starts, through its garage twin's own index tables and apply step, so a rider
// looks the same in the garage and online; the profile is never read here.
#include "garage/helmetcol.h"

namespace dl {

class onlinehelmet : public helmetcol {
    int hlnum = 0;
    int hlnumgss = 0;
    float rvh = 0;
    float gvh = 0;
    float bvh = 0;

public:
    void start() override;
    void physicsStep() override {}  // the record is not watched after activation
};

}  // namespace dl
