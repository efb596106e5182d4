#pragma once
// The garage's appliers and switches need every reference the chosen look touches. A missing one
// stops that tick's dressing and is logged once for each field, not every tick.
#include <initializer_list>
#include <string_view>

#include "platform/engine/MissingReference.h"

namespace dl {

class RequiredFields {
public:
    // Returns set; when it is false, logs "node/Class: <field> is not set" the first time for that field.
    bool check(bool set, const Behaviour& owner, std::string_view field) {
        if (!set) missing_.report(owner, field);
        return set;
    }

    struct Field {
        bool set;
        std::string_view name;
    };
    // True when every listed reference is set; reports each one that is not.
    bool checkAll(const Behaviour& owner, std::initializer_list<Field> fields) {
        bool ok = true;
        for (const Field& f : fields) ok = check(f.set, owner, f.name) && ok;
        return ok;
    }

private:
    MissingReference missing_;
};

}  // namespace dl
