/*
 * Swaps panels through switchPanels: shopp, passed first, is shown and menn hidden.
 */
#include "flow/activeshop.h"

#include "flow/PanelSwitch.h"

namespace dl {

void activeshop::activsh() { switchPanels(*this, missing_, shopp, menn, "shopp", "menn"); }

}  // namespace dl
