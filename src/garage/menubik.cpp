/*
 * Looks up the stored kind every physics step and switches models only when a field is found for
 * it.
 */
#include "garage/menubik.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void menubik::physicsStep() { show(profile::keys::numbie.get(world().profile())); }

void menubik::show(std::string_view kind) {
    if (KindField<menubik> shown = fieldOf(kindFields, kind)) showOnly(*this, menubikModels, shown, missing_);
}

}  // namespace dl
