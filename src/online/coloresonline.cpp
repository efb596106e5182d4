/*
 * Applies the paint only when all four properties were read, with alpha fixed at 1.
 */
#include "online/coloresonline.h"

namespace dl {

void coloresonline::start() {
    if (readOwnerRecord(*this, {{"Material", &num}, {"Rv", &rv}, {"Gv", &gv}, {"Bv", &bv}}))
        apply(num, {rv, gv, bv, 1.0f});
}

}  // namespace dl
