/*
 * Binds the dropdown before loading it, so when it is not set nothing is read or written and the
 * stored tyre index stays.
 */
#include "garage/LogicaRuedas.h"

#include "garage/PickerBinding.h"
#include "platform/engine/World.h"

namespace dl {

void LogicaRuedas::awake() {
    if (picker::bind(*this, dropdownti, "dropdownti", &LogicaRuedas::AjustarRu, missing_))
        picker::load(*this, dropdownti, profile::keys::numtire, &numr, &LogicaRuedas::AjustarRu);
}

void LogicaRuedas::AjustarRu() { picker::store(world().profile(), dropdownti, profile::keys::numtire, &numr); }

}  // namespace dl
