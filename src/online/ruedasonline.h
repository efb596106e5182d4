#pragma once
// Wheel set from the owner's record.
#include "garage/ruedas.h"
#include "online/OwnerRecord.h"

namespace dl {

class ruedasonline : public OnlineApplier<ruedas> {
    int ruenum = 0;

public:
    void start() override;
};

}  // namespace dl
