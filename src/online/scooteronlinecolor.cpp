/*
 * Applies scutcnu once on start, and only if readOwnerRecord returns true.
 */
#include "online/scooteronlinecolor.h"

namespace dl {

void scooteronlinecolor::start() {
    if (readOwnerRecord(*this, {{"Colscut", &scutcnu}})) apply(scutcnu);
}

}  // namespace dl
