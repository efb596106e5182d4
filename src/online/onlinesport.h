#pragma once
// Sport-bike colour from the owner's record.
#include "garage/sportcolor.h"
#include "online/OwnerRecord.h"

namespace dl {

class onlinesport : public OnlineApplier<sportcolor> {
    int sportnum = 0;

public:
    void start() override;
};

}  // namespace dl
