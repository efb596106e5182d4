#pragma once
// The showroom's switches: a table of vehicle-kind captions, each with the field of the object
// shown for it, and the step that shows one of them and hides the rest.
#include <string_view>

#include "garage/RequiredFields.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

template <class Owner>
struct KindEntry {
    std::string_view kind;
    std::string_view field;
    Ref<Node> Owner::*object;
};

// The entry of a kind caption, compared whole; null for any other text.
template <class Owner, std::size_t N>
const KindEntry<Owner>* entryOf(const KindEntry<Owner> (&table)[N], std::string_view kind) {
    for (const KindEntry<Owner>& e : table)
        if (e.kind == kind) return &e;
    return nullptr;
}

// Shows the object of `shown` (null: none) and hides the others; with any of them not set,
// reports it and switches nothing.
template <class Owner, std::size_t N>
void showOnly(Owner& owner, const KindEntry<Owner> (&table)[N], const KindEntry<Owner>* shown,
              RequiredFields& missing) {
    bool ok = true;
    for (const KindEntry<Owner>& e : table) ok &= missing.check(static_cast<bool>(owner.*e.object), owner, e.field);
    if (!ok) return;
    for (const KindEntry<Owner>& e : table) (owner.*e.object)->setActive(&e == shown);
}

}  // namespace dl
