#include "vehicle/setuptrucos.h"

#include "platform/engine/Node.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/ui/Widget.h"
#include "profile/ProfileKeys.h"

namespace dl {

void setuptrucos::onEnable() {
    ProfileStore& p = world().profile();
    if (lockimg) lockimg->setActive(p.getInt(keys::alltricks, 0) == 0);
    if (dropdownT1) dropdownT1->setValue(p.getInt(keys::truco1, 0));
    if (dropdownT2) dropdownT2->setValue(p.getInt(keys::truco2, 1));
    if (dropdownT3) dropdownT3->setValue(p.getInt(keys::truco3, 2));
}

void setuptrucos::SetT1() {
    if (dropdownT1) world().profile().setInt(keys::truco1, dropdownT1->value());
}
void setuptrucos::SetT2() {
    if (dropdownT2) world().profile().setInt(keys::truco2, dropdownT2->value());
}
void setuptrucos::SetT3() {
    if (dropdownT3) world().profile().setInt(keys::truco3, dropdownT3->value());
}

}  // namespace dl
