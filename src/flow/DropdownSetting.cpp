/*
 * Moves an index between a profile key and a dropdown, with one reporter for a missing dropdown.
 */
#include "flow/DropdownSetting.h"

#include "platform/engine/World.h"

namespace dl {

void DropdownSetting::show(const Ref<Dropdown>& dropdown, const profile::IntKey& key, Behaviour& owner,
                           const char* field) {
    if (!dropdown) return missing_.report(owner, field);
    dropdown->setValueWithoutNotify(key.get(owner.world().profile()));
}

bool DropdownSetting::store(const Ref<Dropdown>& dropdown, const profile::IntKey& key, Behaviour& owner,
                            const char* field, int& index) {
    // The caller's index is left untouched here, so it keeps the value it had before the call.
    if (!dropdown) {
        missing_.report(owner, field);
        return false;
    }
    index = dropdown->value();
    key.set(owner.world().profile(), index);
    return true;
}

}  // namespace dl
