/*
 * Applies pbnum once on start, and only if readOwnerRecord returns true.
 */
#include "online/pitbikeonline.h"

namespace dl {

void pitbikeonline::start() {
    if (readOwnerRecord(*this, {{"Pitbike", &pbnum}})) apply(pbnum);
}

}  // namespace dl
