#pragma once
// Options switch: shows the options panel of the stored kind ("numbie") and hides the others;
// kinds without a panel of their own show none.
#include <string_view>

#include "garage/KindSwitch.h"
#include "platform/engine/Behaviour.h"

namespace dl {

class optbik : public Behaviour {
public:
    Ref<Node> options;   // the dirt bike's paint, free colour and tyres
    Ref<Node> stuntopt;  // frame and plastics
    Ref<Node> scutopt, quadopt, pitbopt, sporopt;  // the colour of that kind
    Ref<Node> kartopt;   // kart colour and motor

    // Which panel field belongs to which vehicle-kind caption, set where the showroom is laid out;
    // a caption it does not list has no panel.
    KindFields<optbik> kindFields;

    void physicsStep() override;
    // Shows the panel of a kind caption, compared whole; any other text hides all seven.
    void show(std::string_view kind);

private:
    RequiredFields missing_;
};

}  // namespace dl
