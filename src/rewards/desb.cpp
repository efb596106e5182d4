#include "rewards/desb.h"

#include <utility>

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void desb::physicsStep() {
    namespace k = profile::keys;
    const ProfileStore& p = world().profile();
    const std::pair<const profile::IntKey&, Ref<Node>&> offers[] = {
        {k::rr, jrtick},       {k::newmods, bttick},  {k::newmods2, bttick2}, {k::helmetmod, bttick3},
        {k::map1, matick},     {k::alltricks, bttick4}, {k::kart, bttick5},   {k::map2, bttick6},
    };
    // A button the layout left out hides nothing; the others still do.
    for (auto& [flag, button] : offers)
        if (flag.get(p) == 1 && button) button->setActive(false);
}

}  // namespace dl
