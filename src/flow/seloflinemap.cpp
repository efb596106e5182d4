/*
 * Turns the stored map number into a template and has placeMap build it as a root node of the
 * world, a step oflinemap shares.
 */
#include "flow/seloflinemap.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void seloflinemap::awake() {
    // The order is the stored numbering: code 1 takes maps[0], mapaisla, and code 9 takes maps[8],
    // track5.
    const Template* maps[] = {&mapaisla, &mapacity, &mapapuer, &mapahigh, &track1, &track2, &track3, &track4, &track5};
    const int code = profile::keys::mapacode.get(world().profile());
    if (code < 1 || code > 9) return;
    const Template& t = *maps[code - 1];
    if (!t) return;  // a number with no map laid out builds nothing
    placeMap(world(), t);
}

Node* placeMap(World& world, const Template& map) {
    std::unique_ptr<Node> built = map.build(world);
    if (!built) return nullptr;
    // Set while built still owns the node; the next line moves it into the world.
    built->setSourceTemplate(map);
    return world.addRoot(std::move(built));
}

}  // namespace dl
