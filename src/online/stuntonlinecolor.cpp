/*
 * Applies both numbers together once on start, and only if readOwnerRecord returns true.
 */
#include "online/stuntonlinecolor.h"

namespace dl {

void stuntonlinecolor::start() {
    if (readOwnerRecord(*this, {{"Chasis", &stconum}, {"Plastic", &stconumpl}})) apply(stconum, stconumpl);
}

}  // namespace dl
