#include "online/pitbikeonline.h"

#include "online/OwnerRecord.h"

namespace dl {

void pitbikeonline::start() {
    if (readOwnerRecord(*this, {{"Pitbike", &pbnum}})) apply(pbnum);
}

}  // namespace dl
