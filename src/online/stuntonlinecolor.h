#pragma once
// Stunt-bike frame and plastics colours from the owner's record. The copy is dressed once, when it
// starts, through its garage twin's own index tables and apply step, so a rider looks the same in
// the garage and online; the profile is never read here.
#include "garage/stuntcolor.h"

namespace dl {

class stuntonlinecolor : public stuntcolor {
    int stconum = 0;
    int stconumpl = 0;

public:
    void start() override;
    void physicsStep() override {}  // the record is not watched after activation
};

}  // namespace dl
