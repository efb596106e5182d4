#pragma once
// Revs the chosen engine (four- or two-stroke, as stored under "numstroke") from a slider.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"

namespace dl {

class EngineSynth;
class Slider;

class soundpro : public Behaviour {
public:
    Ref<EngineSynth> ress4;  // four-stroke
    Ref<EngineSynth> ress2;  // two-stroke
    Ref<Slider> rpmSlider;

    void frameTick() override;
    int stroke() const { return strokenum; }

private:
    int strokenum = 0;
    MissingReference missing_;
};

}  // namespace dl
