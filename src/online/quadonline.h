#pragma once
// Quad colour from the owner's record.
#include "garage/quadcolor.h"
#include "online/OwnerRecord.h"

namespace dl {

class quadonline : public OnlineApplier<quadcolor> {
    int quanum = 0;

public:
    void start() override;
};

}  // namespace dl
