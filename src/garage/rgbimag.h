#pragma once
// Shows the free-colour slider panels only while their colour can be picked: the dirt bike's for
// paint 6 on the free-colour kind while the garage shows the vehicle, the helmet's for helmet 9
// while it shows the rider.
#include <string>

#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class Node;
class cameramenumov;

class rgbimag : public Behaviour {
public:
    Ref<Node> rgbim;    // the dirt bike's slider panel
    Ref<Node> rgbimgh;  // the helmet's slider panel
    Ref<cameramenumov> camscr;
    // The vehicle kind whose paint 6 is the free colour, set where the garage is laid out from
    // the vehicle catalogue.
    std::string freeColourKind;

    void physicsStep() override;

private:
    RequiredFields missing_;
};

}  // namespace dl
