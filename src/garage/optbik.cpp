#include "garage/optbik.h"


#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"

namespace dl {

namespace {

struct Panel {
    std::string_view kind;
    std::string_view field;
    Ref<Node> optbik::*panel;
};

constexpr Panel panels[] = {
    {"SMX", "options", &optbik::options}, {"STUNT", "stuntopt", &optbik::stuntopt},
    {"SCOOTER", "scutopt", &optbik::scutopt}, {"QUAD", "quadopt", &optbik::quadopt},
    {"PIT BIKE", "pitbopt", &optbik::pitbopt}, {"SPORT", "sporopt", &optbik::sporopt},
    {"KART", "kartopt", &optbik::kartopt},
};

}  // namespace

void optbik::physicsStep() { show(profile::keys::numbie.get(world().profile())); }

void optbik::show(std::string_view kind) {
    bool ok = true;
    for (const Panel& p : panels) ok &= missing_.check(static_cast<bool>(this->*p.panel), *this, p.field);
    if (!ok) return;
    for (const Panel& p : panels) (this->*p.panel)->setActive(p.kind == kind);
}

}  // namespace dl
