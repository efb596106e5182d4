#pragma once
// Pit-bike colour from the owner's record.
#include "garage/pitbikecolor.h"
#include "online/OwnerRecord.h"

namespace dl {

class pitbikeonline : public OnlineApplier<pitbikecolor> {
    int pbnum = 0;

public:
    void start() override;
};

}  // namespace dl
