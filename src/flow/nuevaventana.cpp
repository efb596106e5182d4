/*
 * Shows or hides ventana, and does nothing when it is not set.
 */
#include "flow/nuevaventana.h"

namespace dl {

void nuevaventana::OpenW() {
    if (ventana) ventana->setActive(true);
}
void nuevaventana::CloseW() {
    if (ventana) ventana->setActive(false);
}

}  // namespace dl
