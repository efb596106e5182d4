#pragma once
// Options switch: shows the options panel of the stored kind ("numbie") and hides the others;
// kinds without a panel of their own show none.
#include <string_view>

#include "garage/KindSwitch.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class optbik : public Behaviour {
public:
    Ref<Node> options;   // "SMX": paint, free colour, tyres
    Ref<Node> stuntopt;  // "STUNT": frame and plastics
    Ref<Node> scutopt;   // "SCOOTER"
    Ref<Node> quadopt;   // "QUAD"
    Ref<Node> pitbopt;   // "PIT BIKE"
    Ref<Node> sporopt;   // "SPORT"
    Ref<Node> kartopt;   // "KART": colour and motor

    void physicsStep() override;
    // Shows the panel of a kind caption, compared whole; any other text hides all seven.
    void show(std::string_view kind);

private:
    RequiredFields missing_;
};

}  // namespace dl
