#pragma once
// The online crash status: the offline rule, on the local player's own copy only.
#include <functional>

#include "vehicle/CrashStatus.h"

namespace dl {

class motostatusonline : public OfflineCrashRule {
public:
    // The copy's networked-object identity. Until the room service hands every networked copy
    // one, a copy without it is somebody else's and this status stays idle on it.
    Behaviour* view = nullptr;
    std::function<bool()> isMine;  // the identity's owner test, set with `view`

    bool localPlayers() const { return view && isMine && isMine(); }

protected:
    bool actsHere() const override { return localPlayers(); }
};

}  // namespace dl
