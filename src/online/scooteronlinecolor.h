#pragma once
// Scooter colour from the owner's record.
#include "garage/scootercolor.h"
#include "online/OwnerRecord.h"

namespace dl {

class scooteronlinecolor : public OnlineApplier<scootercolor> {
    int scutcnu = 0;

public:
    void start() override;
};

}  // namespace dl
