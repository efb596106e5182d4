/*
 * Builds its one map through placeMap on waking, whatever mapacode holds.
 */
#include "flow/oflinemap.h"

#include "flow/seloflinemap.h"

namespace dl {

void oflinemap::awake() {
    if (!map) return missing_.report(*this, "map");
    placeMap(world(), map);
}

}  // namespace dl
