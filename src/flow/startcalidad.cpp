/*
 * Hands the stored numcalidad to the engine's quality settings on waking, using the key
 * logicacalidad stores from its dropdown.
 */
#include "flow/startcalidad.h"

#include "platform/engine/QualitySettings.h"
#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

void startcalidad::awake() {
    cality = profile::keys::numcalidad.get(world().profile());
    QualitySettings::of(world()).setLevel(cality);
}

}  // namespace dl
