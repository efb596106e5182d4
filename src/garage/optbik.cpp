#include "garage/optbik.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

namespace {

constexpr KindEntry<optbik> panels[] = {
    {"SMX", "options", &optbik::options}, {"STUNT", "stuntopt", &optbik::stuntopt},
    {"SCOOTER", "scutopt", &optbik::scutopt}, {"QUAD", "quadopt", &optbik::quadopt},
    {"PIT BIKE", "pitbopt", &optbik::pitbopt}, {"SPORT", "sporopt", &optbik::sporopt},
    {"KART", "kartopt", &optbik::kartopt},
};

}  // namespace

void optbik::physicsStep() { show(profile::keys::numbie.get(world().profile())); }

void optbik::show(std::string_view kind) {
    showOnly(*this, panels, entryOf(panels, kind), missing_);
}

}  // namespace dl
