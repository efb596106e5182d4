#pragma once
// Helmet picker ("hnumcol"): the nine helmet colours, and the "ROX" helmet once "helmetmod" is
// bought. The list is rebuilt every time the picker is enabled, so a helmet bought while the game
// runs is offered the next time the rider panel opens.
#include <string>
#include <vector>

#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class logihelmetdrop : public Behaviour {
public:
    Ref<Dropdown> dropdowncohel;
    std::vector<std::string> main_DropOptions;    // options 0-8, always offered
    std::vector<std::string> helmet_DropOptions;  // option 9, with "helmetmod"

    logihelmetdrop();
    void awake() override;
    void onEnable() override;
    void heAjustarColor();

private:
    int hnumcol = 0;
    bool bound_ = false;
    RequiredFields missing_;
};

}  // namespace dl
