/*
 * Applies helmet and goggles together, only when all five properties were read.
 */
#include "online/onlinehelmet.h"

namespace dl {

void onlinehelmet::start() {
    if (readOwnerRecord(*this, {{"Casco", &hlnum}, {"Gafas", &hlnumgss}, {"Rvh", &rvh}, {"Gvh", &gvh}, {"Bvh", &bvh}}))
        apply(hlnum, hlnumgss, {rvh, gvh, bvh, 1.0f});
}

}  // namespace dl
