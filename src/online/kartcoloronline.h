#pragma once
// Kart body colour from the owner's record.
#include "garage/kartcolor.h"
#include "online/OwnerRecord.h"

namespace dl {

class kartcoloronline : public OnlineApplier<kartcolor> {
public:
    void start() override;
};

}  // namespace dl
