#pragma once
// The offline crash status: a hard contact (over 10 m/s), a backward loop or a fall below the
// world crashes the vehicle; the state is applied every frame tick, so Tryagain brings the rider
// back on the next one. It throws no body: ragdollTemplate is declared for the templates only.
#include "vehicle/CrashStatus.h"

namespace dl {

class mstatusofline : public OfflineCrashRule {};

}  // namespace dl
