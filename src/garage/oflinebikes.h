#pragma once
// Creates the vehicle of the stored kind at the origin when the offline ride starts.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"

namespace dl {

class oflinebikes : public Behaviour {
public:
    Template smx, trail, stunt, scooter, quad, pitbike, sport, brasil, daxx, suron, supermoto;
    Template mxe1, mxe2, mxe3, mxe4, mxe5, mxe6, kart;

    // Which template field serves which vehicle-kind caption, set where the scene is laid out.
    std::vector<std::pair<std::string, Template oflinebikes::*>> kindFields;

    void awake() override;
    // The template field of a kind caption, compared whole; null when the kind is unknown.
    const Template* templateFor(const std::string& kind) const;
};

}  // namespace dl
