#include "garage/oflinebikes.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

const Template* oflinebikes::templateFor(const std::string& kind) const {
    const std::pair<const char*, const Template*> table[] = {
        {"SMX", &smx},         {"TRAIL", &trail},   {"STUNT", &stunt},    {"SCOOTER", &scooter}, {"QUAD", &quad},
        {"PIT BIKE", &pitbike}, {"SPORT", &sport},   {"BRAZIL", &brasil},  {"DAX", &daxx},        {"E-BIKE", &suron},
        {"SM", &supermoto},    {"MXE-01", &mxe1},   {"MXE-02", &mxe2},    {"MXE-03", &mxe3},     {"MXE-04", &mxe4},
        {"MXE-05", &mxe5},     {"MXE-06", &mxe6},   {"KART", &kart},
    };
    for (const auto& [caption, t] : table)
        if (kind == caption) return t;
    return nullptr;
}

void oflinebikes::awake() {
    const std::string kind = profile::keys::numbie.get(world().profile());
    const Template* t = templateFor(kind);
    // Kinds whose template is not made yet create nothing, like an unknown kind.
    if (t && *t) world().instantiate(*t, vec3::zero, identityQuat());
}

}  // namespace dl
