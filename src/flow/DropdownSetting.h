#pragma once
// The settings dropdowns share one pattern: on activation the stored index is shown, then
// adjusted (stored again as the dropdown holds it, which keeps a stored value beyond the list
// within it); every change stores the new index.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"
#include "profile/ProfileKeys.h"

namespace dl {

class DropdownSetting {
public:
    // Shows the stored index on the dropdown, without calling its change handlers.
    void show(const Ref<Dropdown>& dropdown, const profile::IntKey& key, Behaviour& owner, const char* field);
    // Stores the dropdown's index and returns it; false when the dropdown is missing.
    bool store(const Ref<Dropdown>& dropdown, const profile::IntKey& key, Behaviour& owner, const char* field,
               int& index);

private:
    MissingReference missing_;
};

}  // namespace dl
