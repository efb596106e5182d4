/*
 * Swaps panels through switchPanels: conf, passed first, is shown and menn hidden.
 */
#include "flow/activeconf.h"

#include "flow/PanelSwitch.h"

namespace dl {

void activeconf::activ() { switchPanels(*this, missing_, conf, menn, "conf", "menn"); }

}  // namespace dl
