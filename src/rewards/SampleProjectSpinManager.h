#pragma once
// The game's prize wheel: spins on request and, when it stops, adds a ticket for slices 1, 4
// and 7. A request while the wheel turns is dropped, not queued.
#include "platform/ui/widgets/PrizeWheel.h"

namespace dl {

class SampleProjectSpinManager : public PrizeWheel {
public:
    void OnSpinButtonClick();
    void OnFinishedSpin();

protected:
    void finishedSpin() override { OnFinishedSpin(); }

private:
    int numtick = 0;  // the balance read when a winning slice is counted
};

}  // namespace dl
