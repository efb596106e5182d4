#pragma once
// The lobby's ping indicator. Not measured: a display value drawn from 50 to 80 every 5 s of
// frame time, in the first colour up to 60 and the second above.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class ping : public Behaviour {
public:
    Ref<Text> pingtext;
    int pingval = 50;
    Vec4 color1{0.3f, 0.9f, 0.35f, 1};
    Vec4 color2{0.95f, 0.7f, 0.2f, 1};
    float timi = 5;

    void frameTick() override;

private:
    int shown_ = -1;
    MissingReference missing_;
};

}  // namespace dl
