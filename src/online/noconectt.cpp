/*
 * Starts a timed coroutine at activation; the panel reference is checked only after the wait.
 */
#include "online/noconectt.h"

namespace dl {

void noconectt::awake() { startSequence(ShowFailure()); }

Sequence noconectt::ShowFailure() {
    co_await waitSeconds(5);
    if (!failconnect) missing_.report(*this, "failconnect");
    else failconnect->setActive(true);
}

}  // namespace dl
