#pragma once
// A looping slideshow: from the moment it is enabled, each slide in turn is the only one shown
// for 1.5 s of scaled time, then the show starts over. Disabling it stops the show; enabling it
// again starts from the first slide.
#include <span>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class SlideShow : public Behaviour {
public:
    static constexpr float kSlideSeconds = 1.5f;

    void onEnable() override;

protected:
    // The slides, in field order.
    virtual std::span<Ref<Node>* const> slides() = 0;

private:
    Sequence Cycle();
    void show(std::size_t index);
};

}  // namespace dl
