#pragma once
// Scooter colour from the owner's record. The copy is dressed once, when it starts, through its
// garage twin's own index tables and apply step, so a rider looks the same in the garage and
// online; the profile is never read here.
#include "garage/scootercolor.h"

namespace dl {

class scooteronlinecolor : public scootercolor {
    int scutcnu = 0;

public:
    void start() override;
    void physicsStep() override {}  // the record is not watched after activation
};

}  // namespace dl
