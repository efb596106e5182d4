#pragma once
// The garage's appliers and switches need every reference the chosen look touches. A missing one stops that
// tick's dressing and is logged once for each field, not every tick.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "vehicle/MissingReference.h"

namespace dl {

class RequiredFields {
public:
    // Returns set; when it is false, logs "node/Class: <field> is not set" the first time for that field.
    bool check(bool set, const Behaviour& owner, std::string_view field) {
        if (set || std::find(reported_.begin(), reported_.end(), field) != reported_.end()) return set;
        reported_.push_back(field);
        bool reported = false;
        logOnce(owner, reported, std::string(field) + " is not set");
        return false;
    }

private:
    std::vector<std::string_view> reported_;  // field names are literals
};

}  // namespace dl
