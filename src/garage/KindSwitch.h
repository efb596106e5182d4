#pragma once
// The showroom's switches: each keeps a table of its object fields and, set where the showroom is
// laid out from the vehicle catalogue, which field belongs to which vehicle-kind caption.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "garage/RequiredFields.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

template <class Owner>
using KindField = Ref<Node> Owner::*;

template <class Owner>
using KindFields = std::vector<std::pair<std::string, KindField<Owner>>>;

template <class Owner>
struct NamedField {
    std::string_view name;
    KindField<Owner> field;
};

// The field of a kind caption, compared whole; null for a caption without one.
template <class Owner>
KindField<Owner> fieldOf(const KindFields<Owner>& kindFields, std::string_view kind) {
    for (const auto& [caption, field] : kindFields)
        if (caption == kind) return field;
    return nullptr;
}

// Shows the object of `shown` (null: none) and hides the others; with any of them not set,
// reports it and switches nothing.
template <class Owner, std::size_t N>
void showOnly(Owner& owner, const NamedField<Owner> (&fields)[N], KindField<Owner> shown, RequiredFields& missing) {
    bool ok = true;
    for (const NamedField<Owner>& f : fields) ok &= missing.check(static_cast<bool>(owner.*f.field), owner, f.name);
    if (!ok) return;
    for (const NamedField<Owner>& f : fields) (owner.*f.field)->setActive(f.field == shown);
}

}  // namespace dl
