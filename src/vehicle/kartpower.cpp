/*
 * Copies one row of a small table, picked by the stored motor level, into the controller on
 * waking; a level changed later has no effect until awake runs again.
 */
#include "vehicle/kartpower.h"

#include "platform/engine/World.h"
#include "profile/ProfileKeys.h"
#include "vehicle/MotoController.h"

#include "vehicle/CrashState.h"

namespace dl {

namespace {
struct MotorLevel {
    int wheelieup;
    float torquereal;
    float topkmh;
};
constexpr MotorLevel kLevels[] = {{-1, 0.6f, 60}, {-1, 0.9f, 90}, {-2, 1.2f, 120}};
}  // namespace

void kartpower::awake() {
    const int level = profile::keys::kartmotor.get(world().profile());
    // Any other level leaves the controller's values as they are. The bound must match the rows of
    // kLevels.
    if (level < 0 || level > 2) return;
    if (!mtc) return missing_.report(*this, "mtc");
    mtc->wheelieup = kLevels[level].wheelieup;
    mtc->torquereal = kLevels[level].torquereal;
    mtc->topkmh = kLevels[level].topkmh;
}

}  // namespace dl
