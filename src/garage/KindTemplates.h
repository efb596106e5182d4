#pragma once
// The eighteen vehicle templates a ride holds, one field per kind; which field serves which
// vehicle-kind caption is the kind table's (KindTable.h). The offline ride and the online spawner
// each hold one set, filled where the scene is laid out from the vehicle catalogue.
#include <string_view>

#include "platform/engine/Node.h"

namespace dl {

struct KindTemplates {
    Template smx, trail, stunt, scooter, quad, pitbike, sport, brasil, daxx, suron, supermoto;
    Template mxe1, mxe2, mxe3, mxe4, mxe5, mxe6, kart;

    // The template field of a kind caption, compared whole; null when the kind is unknown.
    const Template* templateFor(std::string_view kind) const;
    Template* templateFor(std::string_view kind);
};

}  // namespace dl
