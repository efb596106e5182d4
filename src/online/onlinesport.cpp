/*
 * Applies sportnum once on start, and only if readOwnerRecord returns true.
 */
#include "online/onlinesport.h"

namespace dl {

void onlinesport::start() {
    if (readOwnerRecord(*this, {{"Sport", &sportnum}})) apply(sportnum);
}

}  // namespace dl
