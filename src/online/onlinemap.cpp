/*
 * Builds the map chosen by the profile's code and adds it as a root of the world; a code outside 1
 * to 4, an unset template or a failed build leaves the world as it was.
 */
#include "online/onlinemap.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void onlinemap::awake() {
    const Template* maps[] = {&mapaisla, &mapacity, &mapapuer, &mapahigh};
    const int code = profile::keys::mapacode.get(world().profile());
    if (code < 1 || code > 4 || !*maps[code - 1]) return;
    const Template& t = *maps[code - 1];
    std::unique_ptr<Node> map = t.build(world());
    if (!map) return;
    // At the template's own pose.
    map->setSourceTemplate(t);
    world().addRoot(std::move(map));
}

}  // namespace dl
