/*
 * Applies the glove index only if the owner's record supplied it.
 */
#include "online/glovesonline.h"

namespace dl {

void glovesonline::start() {
    if (readOwnerRecord(*this, {{"Gloves", &glovnum}})) apply(glovnum);
}

}  // namespace dl
