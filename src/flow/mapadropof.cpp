/*
 * Fills the dropdown from the stored mapacode, then stores the dropdown's choice under the same
 * key.
 */
#include "flow/mapadropof.h"

namespace dl {

void mapadropof::awake() {
    setting_.show(dropmapaof, profile::keys::mapacode, *this, "dropmapaof");
    AjustarMapa();
}

void mapadropof::AjustarMapa() {
    // Needed only as the call's output; nothing here reads it afterwards.
    int index = 0;
    setting_.store(dropmapaof, profile::keys::mapacode, *this, "dropmapaof", index);
}

}  // namespace dl
