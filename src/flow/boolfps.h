#pragma once
// The frame-rate counter's toggle, the other way to set "numswfps".
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl {

class boolfps : public Behaviour {
public:
    Ref<Toggle> toogle;

    void awake() override;
    // Stores the toggle's state, then shows what was stored.
    void gofps();

private:
    MissingReference missing_;
};

}  // namespace dl
