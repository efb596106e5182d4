#include "flow/SlideShow.h"

namespace dl {

void SlideShow::onEnable() {
    stopAllSequences();
    startSequence(Cycle());
}

Sequence SlideShow::Cycle() {
    // Looping in place is the same show as one that starts itself anew after its last slide.
    for (;;) {
        for (std::size_t k = 0; k < slides().size(); ++k) {
            show(k);
            co_await waitSeconds(kSlideSeconds);
        }
    }
}

void SlideShow::show(std::size_t index) {
    const auto list = slides();
    for (std::size_t k = 0; k < list.size(); ++k)
        if (Ref<Node>& slide = *list[k]) slide->setActive(k == index);
}

}  // namespace dl
