#pragma once
// The eighteen vehicle templates a ride holds, one field per kind, and which field serves which
// vehicle-kind caption (set where the scene is laid out from the vehicle catalogue). The offline
// ride and the online spawner each hold one set.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Node.h"

namespace dl {

struct KindTemplates {
    Template smx, trail, stunt, scooter, quad, pitbike, sport, brasil, daxx, suron, supermoto;
    Template mxe1, mxe2, mxe3, mxe4, mxe5, mxe6, kart;

    std::vector<std::pair<std::string, Template KindTemplates::*>> kindFields;

    // The template field of a kind caption, compared whole; null when the kind is unknown.
    const Template* templateFor(std::string_view kind) const {
        for (const auto& [caption, field] : kindFields)
            if (kind == caption) return &(this->*field);
        return nullptr;
    }
};

}  // namespace dl
