/*
 * Swaps panels through switchPanels: bike, passed first, is shown and menu hidden.
 */
#include "flow/activemenu.h"

#include "flow/PanelSwitch.h"

namespace dl {

void activemenu::activ() { switchPanels(*this, missing_, bike, menu, "bike", "menu"); }

}  // namespace dl
