/*
 * Applies the kart colour only if the owner's record supplied it.
 */
#include "online/kartcoloronline.h"

namespace dl {

void kartcoloronline::start() {
    int colour = 0;
    if (readOwnerRecord(*this, {{"Kart", &colour}})) apply(colour);
}

}  // namespace dl
