#include "vehicle/setuptrucos.h"

#include "platform/engine/Node.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Dropdown.h"
#include "profile/ProfileKeys.h"

namespace dl {

// Fills the dropdowns from the profile each time the panel is enabled; the SetT methods write a
// changed choice back.
void setuptrucos::onEnable() {
    ProfileStore& p = world().profile();
    if (lockimg) lockimg->setActive(profile::keys::alltricks.get(p) == 0);
    if (dropdownT1) dropdownT1->setValue(profile::keys::truco1.get(p));
    if (dropdownT2) dropdownT2->setValue(profile::keys::truco2.get(p));
    if (dropdownT3) dropdownT3->setValue(profile::keys::truco3.get(p));
}

// Stores the dropdown's value as it is; trickmov reads it in start(), so a ride already running
// keeps its earlier assignment.
void setuptrucos::SetT1() {
    if (dropdownT1) profile::keys::truco1.set(world().profile(), dropdownT1->value());
}
void setuptrucos::SetT2() {
    if (dropdownT2) profile::keys::truco2.set(world().profile(), dropdownT2->value());
}
void setuptrucos::SetT3() {
    if (dropdownT3) profile::keys::truco3.set(world().profile(), dropdownT3->value());
}

}  // namespace dl
