#pragma once
// The maps panel's list of cards: cards 1 to 3 always, 4 with the first map unlock ("map1"),
// 5 to 9 with the second ("map2"), made afresh from the profile each time the panel opens.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class mapsvisual : public Behaviour {
public:
    Ref<Node> moremaps;  // the prompt to unlock more maps, hidden once both unlocks are owned
    Ref<Node> estemenu;  // the maps panel itself
    Template Map01, Map02, Map03, Map04, Map05, Map06, Map07, Map08, Map09;

    void onEnable() override;
    // Destroys the listed cards and lists those the profile owns, in card order, under the first
    // active "Content" object.
    void RefrescarMaps();
    // After an unlock is bought: refreshes only while the panel shows.
    void Amai();

private:
    void list(Template& card, Ref<Node>& slot, const char* field);

    Ref<Node> mp1, mp2, mp3, mp4, mp5, mp6, mp7, mp8, mp9;
    MissingReference missing_;
};

}  // namespace dl
