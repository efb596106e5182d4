#include "garage/menubik.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

namespace {

constexpr KindEntry<menubik> models[] = {
    {"SMX", "smxbik", &menubik::smxbik},          {"TRAIL", "advbik", &menubik::advbik},
    {"STUNT", "nkdbik", &menubik::nkdbik},        {"SCOOTER", "sctbik", &menubik::sctbik},
    {"QUAD", "quabik", &menubik::quabik},         {"PIT BIKE", "pitbik", &menubik::pitbik},
    {"SPORT", "sprbik", &menubik::sprbik},        {"BRAZIL", "brabik", &menubik::brabik},
    {"DAX", "monkeybik", &menubik::monkeybik},    {"E-BIKE", "surronbik", &menubik::surronbik},
    {"SM", "supermbik", &menubik::supermbik},     {"MXE-01", "mxebike1", &menubik::mxebike1},
    {"MXE-02", "mxebike2", &menubik::mxebike2},   {"MXE-03", "mxebike3", &menubik::mxebike3},
    {"MXE-04", "mxebike4", &menubik::mxebike4},   {"MXE-05", "mxebike5", &menubik::mxebike5},
    {"MXE-06", "mxebike6", &menubik::mxebike6},   {"KART", "kart", &menubik::kart},
};

}  // namespace

void menubik::physicsStep() { show(profile::keys::numbie.get(world().profile())); }

void menubik::show(std::string_view kind) {
    if (const KindEntry<menubik>* shown = entryOf(models, kind)) showOnly(*this, models, shown, missing_);
}

}  // namespace dl
