#pragma once
#include "platform/engine/Behaviour.h"

namespace dl {

// Marks the on-screen controls of a vehicle; it has no state of its own.
class MobileController : public Behaviour {};

}  // namespace dl
