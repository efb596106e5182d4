#pragma once
// Showroom switch: of the eighteen vehicle models, only the one of the stored kind ("numbie") is
// shown. A kind it does not know leaves the models as they are.
#include <string_view>

#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class menubik : public Behaviour {
public:
    // Which model shows which caption, and under what name: the kind table (KindTable.h).
    Ref<Node> smxbik, advbik, nkdbik, sctbik, quabik, pitbik, sprbik, brabik, monkeybik, surronbik, supermbik;
    Ref<Node> mxebike1, mxebike2, mxebike3, mxebike4, mxebike5, mxebike6, kart;

    void physicsStep() override;
    // Shows the model of a kind caption, compared whole, and hides the seventeen others.
    void show(std::string_view kind);

private:
    RequiredFields missing_;
};

}  // namespace dl
