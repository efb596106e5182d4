#include "garage/menubik.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

namespace {

constexpr NamedField<menubik> models[] = {
    {"smxbik", &menubik::smxbik},       {"advbik", &menubik::advbik},       {"nkdbik", &menubik::nkdbik},
    {"sctbik", &menubik::sctbik},       {"quabik", &menubik::quabik},       {"pitbik", &menubik::pitbik},
    {"sprbik", &menubik::sprbik},       {"brabik", &menubik::brabik},       {"monkeybik", &menubik::monkeybik},
    {"surronbik", &menubik::surronbik}, {"supermbik", &menubik::supermbik}, {"mxebike1", &menubik::mxebike1},
    {"mxebike2", &menubik::mxebike2},   {"mxebike3", &menubik::mxebike3},   {"mxebike4", &menubik::mxebike4},
    {"mxebike5", &menubik::mxebike5},   {"mxebike6", &menubik::mxebike6},   {"kart", &menubik::kart},
};

}  // namespace

void menubik::physicsStep() { show(profile::keys::numbie.get(world().profile())); }

void menubik::show(std::string_view kind) {
    if (KindField<menubik> shown = fieldOf(kindFields, kind)) showOnly(*this, models, shown, missing_);
}

}  // namespace dl
