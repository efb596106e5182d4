#pragma once
// Dirt-bike paint set and free body colour from the owner's record.
#include "garage/colores.h"
#include "online/OwnerRecord.h"

namespace dl {

class coloresonline : public OnlineApplier<colores> {
    int num = 0;
    float rv = 0;
    float gv = 0;
    float bv = 0;

public:
    void start() override;
};

}  // namespace dl
