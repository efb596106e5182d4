/*
 * Applies ruenum once on start, and only if readOwnerRecord returns true.
 */
#include "online/ruedasonline.h"

namespace dl {

void ruedasonline::start() {
    if (readOwnerRecord(*this, {{"Ruedas", &ruenum}})) apply(ruenum);
}

}  // namespace dl
