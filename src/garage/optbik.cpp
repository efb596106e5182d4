/*
 * Polls the stored kind every physics step and hands its kind-table field, or null for none, to
 * showOnly.
 */
#include "garage/optbik.h"

#include "garage/KindSwitch.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void optbik::physicsStep() { show(profile::keys::numbie.get(world().profile())); }

void optbik::show(std::string_view kind) {
    const KindRow* row = kindRow(kind);
    showOnly(*this, &KindRow::panel, row ? row->panel.field : nullptr, missing_);
}

}  // namespace dl
