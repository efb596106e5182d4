#pragma once
// Creates the vehicle of the stored kind at the origin when the offline ride starts.
#include "garage/KindTemplates.h"
#include "platform/engine/Behaviour.h"

namespace dl {

class oflinebikes : public Behaviour, public KindTemplates {
public:
    void awake() override;
};

}  // namespace dl
