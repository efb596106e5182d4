/*
 * Reads the offer's flag once a step and gives each line its owned wording at exactly 1, else its
 * locked one.
 */
#include "rewards/OfferNews.h"

#include "platform/engine/World.h"

namespace dl {

void OfferNews::physicsStep() {
    const bool owned = bought_.get(world().profile()) == 1;
    for (Line& line : lines) {
        if (!line.text) continue;
        const std::string& want = owned ? line.owned : line.locked;
        if (line.text->text != want) line.text->text = want;
    }
}

}  // namespace dl
