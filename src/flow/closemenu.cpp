/*
 * Swaps panels through switchPanels: men, passed first, is shown and bik hidden.
 */
#include "flow/closemenu.h"

#include "flow/PanelSwitch.h"

namespace dl {

void closemenu::clos() { switchPanels(*this, missing_, men, bik, "men", "bik"); }

}  // namespace dl
