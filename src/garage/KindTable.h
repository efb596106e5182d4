#pragma once
// Which field serves each vehicle-kind caption: the template a ride holds (offline and online),
// the showroom's model and the options panel. One row per kind, in the picker's order, defined
// here once; whoever lays out a ride or the showroom fills the fields, the switches and spawners
// look the caption up here.
#include <array>
#include <string_view>

#include "garage/KindTemplates.h"
#include "garage/menubik.h"
#include "garage/optbik.h"
#include "profile/VehicleKinds.h"

namespace dl {

// An object field of a switch with its name: the showroom names its nodes so, and a missing
// reference is reported under it.
template <class Owner>
struct NamedField {
    std::string_view name;
    Ref<Node> Owner::*field = nullptr;
};

struct KindRow {
    std::string_view caption;
    Template KindTemplates::*templateField;
    NamedField<menubik> model;
    NamedField<optbik> panel;  // no field: the kind has no options panel
};

inline constexpr std::array<KindRow, kinds::all.size()> kindTable{{
    {kinds::smx, &KindTemplates::smx, {"smxbik", &menubik::smxbik}, {"options", &optbik::options}},
    {kinds::trail, &KindTemplates::trail, {"advbik", &menubik::advbik}, {}},
    {kinds::stunt, &KindTemplates::stunt, {"nkdbik", &menubik::nkdbik}, {"stuntopt", &optbik::stuntopt}},
    {kinds::scooter, &KindTemplates::scooter, {"sctbik", &menubik::sctbik}, {"scutopt", &optbik::scutopt}},
    {kinds::quad, &KindTemplates::quad, {"quabik", &menubik::quabik}, {"quadopt", &optbik::quadopt}},
    {kinds::pitBike, &KindTemplates::pitbike, {"pitbik", &menubik::pitbik}, {"pitbopt", &optbik::pitbopt}},
    {kinds::sport, &KindTemplates::sport, {"sprbik", &menubik::sprbik}, {"sporopt", &optbik::sporopt}},
    {kinds::brazil, &KindTemplates::brasil, {"brabik", &menubik::brabik}, {}},
    {kinds::dax, &KindTemplates::daxx, {"monkeybik", &menubik::monkeybik}, {}},
    {kinds::eBike, &KindTemplates::suron, {"surronbik", &menubik::surronbik}, {}},
    {kinds::supermoto, &KindTemplates::supermoto, {"supermbik", &menubik::supermbik}, {}},
    {kinds::mxe1, &KindTemplates::mxe1, {"mxebike1", &menubik::mxebike1}, {}},
    {kinds::mxe2, &KindTemplates::mxe2, {"mxebike2", &menubik::mxebike2}, {}},
    {kinds::mxe3, &KindTemplates::mxe3, {"mxebike3", &menubik::mxebike3}, {}},
    {kinds::mxe4, &KindTemplates::mxe4, {"mxebike4", &menubik::mxebike4}, {}},
    {kinds::mxe5, &KindTemplates::mxe5, {"mxebike5", &menubik::mxebike5}, {}},
    {kinds::mxe6, &KindTemplates::mxe6, {"mxebike6", &menubik::mxebike6}, {}},
    {kinds::kart, &KindTemplates::kart, {"kart", &menubik::kart}, {"kartopt", &optbik::kartopt}},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kindTable.size(); ++i)
            if (kindTable[i].caption != kinds::all[i]) return false;
        return true;
    }(),
    "the kind table runs in the picker's order");

// The row of a caption, compared whole; null for a caption the game does not know.
constexpr const KindRow* kindRow(std::string_view caption) {
    for (const KindRow& row : kindTable)
        if (row.caption == caption) return &row;
    return nullptr;
}

}  // namespace dl
