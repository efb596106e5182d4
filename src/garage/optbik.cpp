/*
 * Polls the stored kind on every physics step and hands it to the panel switch, so a kind changed
 * elsewhere in the profile shows up here without a notification.
 */
#include "garage/optbik.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

namespace {

constexpr NamedField<optbik> panels[] = {
    {"options", &optbik::options}, {"stuntopt", &optbik::stuntopt}, {"scutopt", &optbik::scutopt},
    {"quadopt", &optbik::quadopt}, {"pitbopt", &optbik::pitbopt},   {"sporopt", &optbik::sporopt},
    {"kartopt", &optbik::kartopt},
};

}  // namespace

void optbik::physicsStep() { show(profile::keys::numbie.get(world().profile())); }

void optbik::show(std::string_view kind) { showOnly(*this, panels, fieldOf(kindFields, kind), missing_); }

}  // namespace dl
