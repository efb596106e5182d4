#include "online/glovesonline.h"

#include "online/OwnerRecord.h"

namespace dl {

void glovesonline::start() {
    if (readOwnerRecord(*this, {{"Gloves", &glovnum}})) apply(glovnum);
}

}  // namespace dl
