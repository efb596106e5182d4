#pragma once
// Helmet and goggles colours and the helmet design from the owner's record.
#include "garage/helmetcol.h"
#include "online/OwnerRecord.h"

namespace dl {

class onlinehelmet : public OnlineApplier<helmetcol> {
    int hlnum = 0;
    int hlnumgss = 0;
    float rvh = 0;
    float gvh = 0;
    float bvh = 0;

public:
    void start() override;
};

}  // namespace dl
