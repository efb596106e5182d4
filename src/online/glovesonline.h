#pragma once
// Gloves from the owner's record.
#include "garage/glovescolor.h"
#include "online/OwnerRecord.h"

namespace dl {

class glovesonline : public OnlineApplier<glovescolor> {
    int glovnum = 0;

public:
    void start() override;
};

}  // namespace dl
