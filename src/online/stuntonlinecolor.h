#pragma once
// Stunt-bike frame and plastics colours from the owner's record.
#include "garage/stuntcolor.h"
#include "online/OwnerRecord.h"

namespace dl {

class stuntonlinecolor : public OnlineApplier<stuntcolor> {
    int stconum = 0;
    int stconumpl = 0;

public:
    void start() override;
};

}  // namespace dl
