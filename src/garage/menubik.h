#pragma once
// Showroom switch: of the eighteen vehicle models, only the one of the stored kind ("numbie") is
// shown. A kind it does not know leaves the models as they are.
#include <string_view>

#include "garage/KindSwitch.h"
#include "platform/engine/Behaviour.h"

namespace dl {

class menubik : public Behaviour {
public:
    Ref<Node> smxbik, advbik, nkdbik, sctbik, quabik, pitbik, sprbik, brabik, monkeybik, surronbik, supermbik;
    Ref<Node> mxebike1, mxebike2, mxebike3, mxebike4, mxebike5, mxebike6, kart;

    // Which model field shows which vehicle-kind caption, set where the showroom is laid out.
    KindFields<menubik> kindFields;

    void physicsStep() override;
    // Shows the model of a kind caption, compared whole, and hides the seventeen others.
    void show(std::string_view kind);

private:
    RequiredFields missing_;
};

// The model fields with their names, in the vehicle catalogue's order.
inline constexpr NamedField<menubik> menubikModels[] = {
    {"smxbik", &menubik::smxbik},       {"advbik", &menubik::advbik},       {"nkdbik", &menubik::nkdbik},
    {"sctbik", &menubik::sctbik},       {"quabik", &menubik::quabik},       {"pitbik", &menubik::pitbik},
    {"sprbik", &menubik::sprbik},       {"brabik", &menubik::brabik},       {"monkeybik", &menubik::monkeybik},
    {"surronbik", &menubik::surronbik}, {"supermbik", &menubik::supermbik}, {"mxebike1", &menubik::mxebike1},
    {"mxebike2", &menubik::mxebike2},   {"mxebike3", &menubik::mxebike3},   {"mxebike4", &menubik::mxebike4},
    {"mxebike5", &menubik::mxebike5},   {"mxebike6", &menubik::mxebike6},   {"kart", &menubik::kart},
};

}  // namespace dl
