#pragma once
// Marks a networked vehicle's engine sound.
#include "platform/engine/Behaviour.h"

namespace dl {

class motosoundonline : public Behaviour {};

}  // namespace dl
