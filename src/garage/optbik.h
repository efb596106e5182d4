#pragma once
// Options switch: shows the options panel of the stored kind ("numbie") and hides the others;
// kinds without a panel of their own show none.
#include <string_view>

#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class optbik : public Behaviour {
public:
    // Which panel belongs to which caption, and under what name: the kind table (KindTable.h).
    Ref<Node> options;                             // the dirt bike's paint, free colour and tyres
    Ref<Node> stuntopt;                            // frame and plastics
    Ref<Node> scutopt, quadopt, pitbopt, sporopt;  // the colour of that kind
    Ref<Node> kartopt;                             // kart colour and motor

    void physicsStep() override;
    // Shows the panel of a kind caption, compared whole; any other text hides all seven.
    void show(std::string_view kind);

private:
    RequiredFields missing_;
};

}  // namespace dl
