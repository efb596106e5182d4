#pragma once
// The map picked from a list rather than from cards: option k stands for map number k (0 none).
#include "flow/DropdownSetting.h"

namespace dl {

class mapadropof : public Behaviour {
public:
    Ref<Dropdown> dropmapaof;

    void awake() override;
    void AjustarMapa();

private:
    DropdownSetting setting_;
};

}  // namespace dl
