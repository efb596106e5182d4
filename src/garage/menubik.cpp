/*
 * Each physics step looks up the stored kind's row and has showOnly switch the model column to
 * that row's field.
 */
#include "garage/menubik.h"

#include "garage/KindSwitch.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void menubik::physicsStep() { show(profile::keys::numbie.get(world().profile())); }

void menubik::show(std::string_view kind) {
    if (const KindRow* row = kindRow(kind)) showOnly(*this, &KindRow::model, row->model.field, missing_);
}

}  // namespace dl
