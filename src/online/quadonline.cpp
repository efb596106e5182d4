/*
 * Applies quanum once on start, and only if readOwnerRecord returns true.
 */
#include "online/quadonline.h"

namespace dl {

void quadonline::start() {
    if (readOwnerRecord(*this, {{"Quad", &quanum}})) apply(quanum);
}

}  // namespace dl
