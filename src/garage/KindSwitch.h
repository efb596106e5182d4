#pragma once
// The showroom's switches: each shows the object its column of the kind table gives a caption.
#include "garage/KindTable.h"
#include "garage/RequiredFields.h"

namespace dl {

// Shows the object of `shown` (null: none) and hides the others of the column; with any of them
// not set, reports it and switches nothing.
template <class Owner>
void showOnly(Owner& owner, NamedField<Owner> KindRow::*column, Ref<Node> Owner::*shown, RequiredFields& missing) {
    bool ok = true;
    for (const KindRow& row : kindTable)
        if (const NamedField<Owner>& f = row.*column; f.field)
            ok &= missing.check(static_cast<bool>(owner.*f.field), owner, f.name);
    if (!ok) return;
    for (const KindRow& row : kindTable)
        if (const NamedField<Owner>& f = row.*column; f.field) (owner.*f.field)->setActive(f.field == shown);
}

}  // namespace dl
