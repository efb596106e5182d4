#pragma once
// The frame-rate counter: the rate of one frame, sampled once per refresh interval of unscaled
// time (so it goes on while the game is paused), shown as its digits then "FPS ".
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class FpsDisplay : public Behaviour {
public:
    Ref<Text> _fpsText;
    float _hudRefreshRate = 1;  // seconds
    float _timer = 0;           // unscaled time of the next sample

    void frameTick() override;

private:
    MissingReference missing_;
};

}  // namespace dl
