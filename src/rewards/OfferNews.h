#pragma once
// The shop's card of the kinds one offer brings. "NEW: the DAX" is only true once the offer is
// bought and the kind stands in the garage; until then each line says what the offer unlocks and
// for how much, so a locked kind is never called new. Polled every physics step like the shop's
// other behaviours; a line's text is written only when it changes.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"

namespace dl {

class OfferNews : public Behaviour {
public:
    explicit OfferNews(const profile::IntKey& bought) : bought_(bought) {}

    struct Line {
        Ref<Text> text;
        std::string owned;   // once bought
        std::string locked;  // until then
    };
    std::vector<Line> lines;

    void physicsStep() override;

private:
    const profile::IntKey& bought_;
};

}  // namespace dl
