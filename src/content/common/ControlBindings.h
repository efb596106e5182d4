#pragma once
// The game's key and pad table: which HUD nodes each control presses and what reaches it.
// Templates and scenes name their control nodes after it.
#include "platform/ui/Bindings.h"

namespace dl {

const ui::Bindings& gameBindings();

}  // namespace dl
