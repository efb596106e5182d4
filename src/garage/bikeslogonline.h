#pragma once
// Vehicle-kind picker ("numbie"): stores the caption of the chosen kind, not its position, since
// the list grows with the unlocks. The list is rebuilt every time the picker is enabled: the
// kinds always offered, then those of "newmods", "newmods2" and "kart" once bought.
#include <string>
#include <vector>

#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Dropdown.h"

namespace dl {

class bikeslogonline : public Behaviour {
public:
    Ref<Dropdown> dropdownbie;
    // The captions of each list, set where the garage is laid out from the vehicle catalogue.
    std::vector<std::string> main_DropOptions;  // always
    std::vector<std::string> mdv_DropOptions;   // "newmods" is 1
    std::vector<std::string> mxe_DropOptions;   // "newmods2" is 1
    std::vector<std::string> kart_DropOptions;  // "kart" is 1

    void awake() override;
    void onEnable() override;
    void AjustarBie();

private:
    std::string numbie;
    int valorbk = 0;  // the stored kind's position; kept between enablings
    bool bound_ = false;
    RequiredFields missing_;
};

}  // namespace dl
